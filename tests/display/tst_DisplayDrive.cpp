// The display window against the virtual drive: the panel, LEDs and status
// strip follow the drive's monitor values live, only while the window is
// shown, their colours the thresholds as the program reads them, and "SW
// Reset" restarts the drive.
#include "comm/CommObjRig.h"
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "display/windows/DisplayPanel.h"
#include "display/windows/frmDisplay.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "platform/windows/Led.h"
#include "services/globals.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor Grey(224, 224, 224), Yellow(255, 255, 0), Red(255, 0, 0);

class DisplayDrive : public ::testing::Test {
protected:
    // The drive tests' own drive, the display's parameters in the set.
    virtual DriveSession::Options Options() const
    {
        DriveSession::Options options;
        options.drive.baud = 38400;
        options.fillParamSet = [] {
            addParam(247, 2, 0);
            addParam(304, 0, 70);
            addParam(305, 0, 85);
            addParam(308, 0, 400);
            addParam(309, 0, 780);
        };
        return options;
    }
    void SetUp() override
    {
        session = std::make_unique<DriveSession>(Options());
        // The status word is polled from the connection on, whatever window is open.
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmDisplay"), [] { return ChildWindow::Load<frmDisplay>(); });
        window = static_cast<frmDisplay *>(gOnlineWindows.Item(QStringLiteral("frmDisplay")));
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive->logText().toStdString();
        session.reset();
    }

    // Pins the drive's panel to these display bytes.
    void pinPanel(const DisplayModel::DisplayBytes &bytes)
    {
        for (int word = 0; word < 4; ++word)
            drive->setMonitor(word + 1, bytes[static_cast<size_t>(2 * word)] | bytes[static_cast<size_t>(2 * word + 1)] << 8);
    }
    QString text(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }
    QColor back(const char *name) const
    {
        return window->findChild<QLabel *>(QLatin1String(name))->palette().color(QPalette::Window);
    }
    QVector<DisplayModel::PanelElement> panel() const
    {
        return window->findChild<DisplayPanel *>(QStringLiteral("picDisplay"))->Elements();
    }
    QColor lamp(const char *name) const { return window->findChild<Led *>(QLatin1String(name))->LampColor(); }

    int requestsFor(int object, int subIndex) const
    {
        return DriveLink::requestsFor(drive->logText(), object, subIndex);
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    ScriptedPromptInstaller prompt;
    frmDisplay *window = nullptr;
};

// The drive serving the sample set 12, which holds the thresholds P304,
// P305, P308 and P309 as the drive's own.
class DisplayDriveOnSampleSet : public DisplayDrive {
protected:
    DriveSession::Options Options() const override { return DriveSession::SampleSet(38400); }
};

} // namespace

TEST_F(DisplayDrive, PanelAndStatusStripFollowTheDriveLive)
{
    // "1500" rpm, the operate LED lit, temperature at its warning level.
    const DisplayModel::DisplayBytes rpm1500{0x40, 0x00, 0xEE, 0xEE, 0xB6, 0x28, 0x00, 0x00};
    pinPanel(rpm1500);
    drive->setMonitor(5, 0xEF);
    drive->setMonitor(10, 75);
    drive->setMonitor(11, 560);
    window->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return panel() == DisplayModel::LitElements(rpm1500) && text("lblUD") == "560 Vdc"; }, 5000));
    EXPECT_EQ(text("lblTemp"), QStringLiteral("75 \u00B0C"));
    EXPECT_EQ(back("lblTemp"), Yellow);
    EXPECT_EQ(back("lblUD"), Yellow);
    EXPECT_EQ(lamp("ledOperate"), QColor(0, 255, 0));
    EXPECT_EQ(lamp("ledError"), QColor(128, 0, 0));
    // The drive stands still: status class 2.
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblStatus") == "2000"; }, 5000));
    EXPECT_EQ(back("lblStatus"), Grey);

    // The drive trips: "Err" on the panel, the error LED, status class 7.
    const DisplayModel::DisplayBytes err{0x00, 0x00, 0xBB, 0x50, 0x50, 0xD6, 0x00, 0x00};
    pinPanel(err);
    drive->setMonitor(5, 0xBF);
    drive->setMonitor(10, 88);
    ASSERT_EQ(drive->command(QStringLiteral("trip")), QStringLiteral("ok"));
    // These values change in the middle of a poll cycle: the temperature and
    // status can come in new while the LED byte shown is still the one read
    // before the change, so wait for every one of them.
    ASSERT_TRUE(DriveLink::waitFor([&] {
        return panel() == DisplayModel::LitElements(err) && text("lblStatus") == "7001" && text("lblTemp") == "88 \u00B0C"
            && lamp("ledOperate") == QColor(0, 128, 0) && lamp("ledError") == QColor(255, 0, 0);
    }, 5000));
    EXPECT_EQ(back("lblStatus"), Red);
    EXPECT_EQ(back("lblTemp"), Red);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers the poll of P247 without data bytes: the status shows
// "not read", never the last status shown, and the set holds it not read,
// until a poll brings a value again.
TEST_F(DisplayDrive, AStatusPolledWithoutDataShowsNotReadUntilTheDriveGivesOne)
{
    window->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblStatus") == "2000"; }, 5000));
    const QString added = drive->command(QStringLiteral("fault add nodata obj=0x20F7"));
    ASSERT_TRUE(added.startsWith(QStringLiteral("ok "))) << added.toStdString();
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblStatus") == "not read"; }, 5000));
    EXPECT_EQ(back("lblStatus"), Grey);
    EXPECT_FALSE(gParamSet->Param(0x20F7)->fValueRead());

    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblStatus") == "2000"; }, 5000));
    EXPECT_TRUE(gParamSet->Param(0x20F7)->fValueRead());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers the polls of the temperature and of a panel word
// without data bytes, or every answer to them is lost: the temperature and
// the panel show "not read", never the last ones shown, until the drive
// gives them again.
TEST_F(DisplayDrive, MonitorValuesPolledWithoutDataOrAnswerShowNotReadUntilTheDriveGivesThem)
{
    const DisplayModel::DisplayBytes rpm1500{0x40, 0x00, 0xEE, 0xEE, 0xB6, 0x28, 0x00, 0x00};
    pinPanel(rpm1500);
    drive->setMonitor(10, 75);
    window->ShowForm();
    auto *pic = window->findChild<DisplayPanel *>(QStringLiteral("picDisplay"));
    const auto given = [&] { return panel() == DisplayModel::LitElements(rpm1500) && text("lblTemp") == "75 \u00B0C"; };
    ASSERT_TRUE(DriveLink::waitFor(given, 5000));
    for (const char *kind : {"nodata", "drop"}) {
        SCOPED_TRACE(kind);
        for (const char *object : {"obj=0x2407.10", "obj=0x2407.2"}) {
            const QString added = drive->command(QStringLiteral("fault add %1 %2").arg(QLatin1String(kind), QLatin1String(object)));
            ASSERT_TRUE(added.startsWith(QStringLiteral("ok "))) << added.toStdString();
        }
        ASSERT_TRUE(DriveLink::waitFor([&] { return pic->ShowsNotRead() && text("lblTemp") == "not read"; }, 5000));
        EXPECT_EQ(back("lblTemp"), Grey);

        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_TRUE(DriveLink::waitFor(given, 5000));
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(DisplayDrive, WindowPollsItsValuesOnlyWhileShown)
{
    drive->setMonitor(10, 75);
    window->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return window->Temp() == 75; }, 5000));
    window->HideForm();
    // Let a poll cycle that had already begun end.
    const auto log = [this] { return drive->logText(); };
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 1));
    const int polled = requestsFor(0x2407, 10);
    drive->setMonitor(10, 95);
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 5));
    EXPECT_EQ(requestsFor(0x2407, 10), polled);
    EXPECT_EQ(window->Temp(), 75);
    EXPECT_EQ(text("lblTemp"), QStringLiteral("75 \u00B0C"));

    window->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblTemp") == "95 \u00B0C"; }, 5000));
    EXPECT_EQ(back("lblTemp"), Red);
}

// Closed, the window polls nothing and nobody else polls its values: what
// it showed is no longer the drive's. Opened again it shows "not read" until
// its polls bring the values, never the ones it showed when it was closed.
// So too for every window shown when the link stops: the drive is heard no
// more, and its values are not the drive's until the link brings them anew.
TEST_F(DisplayDrive, ValuesNobodyPolledShowNotReadUntilThePollsBringThem)
{
    const DisplayModel::DisplayBytes rpm1500{0x40, 0x00, 0xEE, 0xEE, 0xB6, 0x28, 0x00, 0x00};
    pinPanel(rpm1500);
    drive->setMonitor(5, 0xEF);
    drive->setMonitor(10, 75);
    drive->setMonitor(11, 560);
    auto *pic = window->findChild<DisplayPanel *>(QStringLiteral("picDisplay"));
    const auto shown = [&](const DisplayModel::DisplayBytes &bytes, const char *temp, const char *udc) {
        return panel() == DisplayModel::LitElements(bytes) && text("lblTemp") == QString::fromUtf8(temp)
            && text("lblUD") == QLatin1String(udc) && lamp("ledOperate") == QColor(0, 255, 0);
    };
    const auto notRead = [&] {
        return pic->ShowsNotRead() && text("lblTemp") == "not read" && text("lblUD") == "not read"
            && lamp("ledOperate") == QColor(128, 128, 128) && lamp("ledError") == QColor(128, 128, 128);
    };
    window->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return shown(rpm1500, "75 \u00B0C", "560 Vdc"); }, 5000));

    window->HideForm();
    const auto log = [this] { return drive->logText(); };
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 1));
    const DisplayModel::DisplayBytes rpm0{0x40, 0x00, 0xFC, 0xFC, 0xFC, 0xFC, 0x00, 0x00};
    pinPanel(rpm0);
    drive->setMonitor(10, 95);
    drive->setMonitor(11, 600);
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 2));
    window->ShowForm();
    EXPECT_TRUE(notRead());
    ASSERT_TRUE(DriveLink::waitFor([&] { return shown(rpm0, "95 \u00B0C", "600 Vdc"); }, 5000));

    ASSERT_TRUE(gRS232->RunComm(false));
    EXPECT_TRUE(notRead());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(DisplayDrive, SwResetRestartsTheDriveAfterTheUsersYes)
{
    window->ShowForm();
    ASSERT_EQ(requestsFor(0x23E5, 0), 0);
    prompt->answerMsgBox(Mb::Yes);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdSwReset")), Qt::LeftButton);
    // The drive falls silent after the reset: an acknowledgement that reached
    // the engine too late sends the write again into that silence, which is
    // still one request.
    ASSERT_TRUE(DriveLink::waitFor(
        [&] { return DriveLink::requestsFor(DriveLink::requestsWithoutResends(drive->logText()), 0x23E5, 0) == 1; }, 5000));
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
}

// The temperature's colour is made of P304 and P305 as the program holds
// them: a threshold changed on the drive and read while the display is
// shown recolours it at once, and one the drive answered without data bytes
// makes no colour until it is read.
TEST_F(DisplayDriveOnSampleSet, TheColoursFollowAThresholdReadOrLost)
{
    for (const auto &[par, value] : {std::pair{304, 70}, {305, 85}, {308, 680}, {309, 780}})
        session->given(par, value);
    drive->setMonitor(10, 75);
    window->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblTemp") == "75 \u00B0C"; }, 5000));
    EXPECT_EQ(back("lblTemp"), Yellow);
    const auto read = [this](int par, int value) {
        drive->setParameter(par, value);
        DriveSession::readParameter(par);
    };
    read(305, 75);
    EXPECT_EQ(back("lblTemp"), Red);
    read(305, 90);
    EXPECT_EQ(back("lblTemp"), Yellow);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2130 count=1")).startsWith(QStringLiteral("ok ")));
    DriveSession::readParameter(304);
    EXPECT_EQ(back("lblTemp"), Grey);
    read(304, 60);
    EXPECT_EQ(back("lblTemp"), Yellow);
    EXPECT_TRUE(prompt->calls().isEmpty());
}
