// The control scheme against the virtual drive: its objects are polled only
// while it is shown, its live values and vectors follow the drive's monitor
// values (and show "not read" while it answers them without data bytes),
// and the diagram follows a control mode or motor type changed on the
// drive's keypad.
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"

#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/GraphPicture.h"
#include "scheme/windows/CtrlDiagramPicture.h"
#include "scheme/windows/frmCtrlScheme.h"
#include "services/globals.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

class CtrlSchemeDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriveSession::Options options;
        options.drive.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
        options.drive.baud = 38400;
        options.loadSet = 12;
        options.pollP999 = true;
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmCtrlScheme"), [] { return ChildWindow::Load<frmCtrlScheme>(); });
        window = static_cast<frmCtrlScheme *>(gOnlineWindows.Item(QStringLiteral("frmCtrlScheme")));
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive->logText().toStdString();
        session.reset();
    }

    QString text(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }
    QString key() const { return window->findChild<CtrlDiagramPicture *>(QStringLiteral("imgCtrlDiagr"))->Key(); }
    bool waitForKey(const char *wanted)
    {
        return DriveLink::waitFor([&] { return key() == QLatin1String(wanted); }, 5000);
    }
    // A change on the drive's keypad once the program has taken the last
    // one: the drive names one changed parameter in P999 at a time, and the
    // program's clearing of it would wipe out a second change made before.
    void keypad(const QString &change)
    {
        ASSERT_TRUE(DriveLink::waitFor([&] { return drive->parameter(999) == 0xFFFF; }, 5000));
        drive->commandOk(QStringLiteral("keypad ") + change);
    }

    // The drive runs: its vector values are valid.
    void driveRunning()
    {
        drive->setMonitor(5, 0x80EF);
        drive->setMonitor(6, 1500);
        drive->setMonitor(7, 1480);
        drive->setMonitor(12, 523);
        drive->setMonitor(13, 380);
        // 1500 rpm of a four-pole motor in the drive's frequency unit.
        drive->setMonitor(15, 510);
        drive->setMonitor(16, 200);
        drive->setMonitor(17, 200);
        drive->setMonitor(18, -275);
        drive->setMonitor(19, 275);
        drive->setMonitor(20, 100);
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    ScriptedPromptInstaller prompt;
    frmCtrlScheme *window = nullptr;
};

} // namespace

TEST_F(CtrlSchemeDrive, LiveValuesAndVectorsFollowTheDrive)
{
    driveRunning();
    drive->commandOk(QStringLiteral("set P29 1478"));
    drive->commandOk(QStringLiteral("set 0x6064 -4096"));
    window->ShowForm();
    // The values the router passes only while sub-index 5 marks them valid;
    // ID is the last of them in a poll cycle.
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblID") == "-2.75 A"; }, 5000));
    EXPECT_EQ(text("lblActSpd"), QStringLiteral("1478 rpm"));
    EXPECT_EQ(text("lblCurrent"), QStringLiteral("5.23 A"));
    EXPECT_EQ(text("lblVoltage"), QStringLiteral("380 V"));
    EXPECT_EQ(text("lblRampRef"), QStringLiteral("1500 rpm"));
    EXPECT_EQ(text("lblRampOut"), QStringLiteral("1480 rpm"));
    EXPECT_EQ(text("lblUD"), QStringLiteral("200 V"));
    EXPECT_EQ(text("lblFlux"), QStringLiteral("100 %"));

    // The plot follows IQ, the last of a cycle; IQ may have come before the
    // first valid mark. The sample set's motor: 400 V and 5.5 A, so both
    // vectors stand at 50 % each way.
    drive->setMonitor(19, 276);
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblIQ") == "2.76 A"; }, 5000));
    EXPECT_EQ(text("lblActPos"), QStringLiteral("-4096"));
    auto *plot = window->findChild<GraphPicture *>(QStringLiteral("picVector"));
    const QImage image = plot->Image();
    EXPECT_EQ(image.pixelColor(plot->ToPixel(40, 40).toPoint()), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(plot->ToPixel(-40, 40).toPoint()), QColor(255, 0, 0));

    // The drive stops: no valid vector values, the values read 0.
    drive->setMonitor(5, 0x00FF);
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblID") == "0.00 A"; }, 5000));
    EXPECT_EQ(text("lblFrq"), QStringLiteral("0.0 Hz"));
    EXPECT_EQ(text("lblUD"), QStringLiteral("0 V"));

    // Hidden, the window's objects leave the wire.
    window->HideForm();
    const auto log = [this] { return drive->logText(); };
    // A poll cycle that had already begun ends first.
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 1));
    const int before = DriveLink::requestsFor(log(), 0x2407, 19);
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 5));
    EXPECT_EQ(DriveLink::requestsFor(log(), 0x2407, 19), before);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers the polls of the actual speed P29 without data bytes,
// from the first one on (the program never read P29: no upload) or once the
// window has shown a speed: the speed shows "not read", never a speed the
// drive did not give, until a poll brings a value.
TEST_F(CtrlSchemeDrive, AnActualSpeedPolledWithoutDataShowsNotReadUntilTheDriveGivesOne)
{
    drive->commandOk(QStringLiteral("set P29 1478"));
    const auto withoutData = [this] {
        const QString added = drive->command(QStringLiteral("fault add nodata obj=0x201D"));
        ASSERT_TRUE(added.startsWith(QStringLiteral("ok "))) << added.toStdString();
    };
    gParamSet->colParams().item(QString::number(0x2000 + 29))->setFValueRead(false);
    ASSERT_NO_FATAL_FAILURE(withoutData());
    window->ShowForm();
    const auto log = [this] { return drive->logText(); };
    ASSERT_TRUE(DriveLink::waitForPollCycles(log, 2));
    EXPECT_EQ(text("lblActSpd"), QStringLiteral("not read"));
    const auto speedGiven = [&] { return text("lblActSpd") == "1478 rpm"; };
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_TRUE(DriveLink::waitFor(speedGiven, 5000));
    ASSERT_NO_FATAL_FAILURE(withoutData());
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblActSpd") == "not read"; }, 5000));
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_TRUE(DriveLink::waitFor(speedGiven, 5000));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The drive answers the polls of the monitor without data bytes: every
// value of it shows "not read", whole in its place, and the plot draws no
// vector, until the drive gives its values again.
TEST_F(CtrlSchemeDrive, MonitorValuesPolledWithoutDataShowNotReadUntilTheDriveGivesThem)
{
    driveRunning();
    window->ShowForm();
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblIQ") == "2.75 A" && text("lblID") == "-2.75 A"; }, 5000));
    auto *plot = window->findChild<GraphPicture *>(QStringLiteral("picVector"));
    // The voltage vector's tip, drawn once a cycle's values are all valid.
    const auto voltageDrawn = [plot] {
        return plot->Image().pixelColor(plot->ToPixel(40, 40).toPoint()) == QColor(0, 255, 0);
    };
    ASSERT_TRUE(DriveLink::waitFor(voltageDrawn, 5000));
    const char *const values[] = {"lblRampRef", "lblRampOut", "lblCurrent", "lblVoltage", "lblFrq",
                                  "lblUD", "lblUQ", "lblID", "lblIQ", "lblFlux"};
    const auto *uq = window->findChild<QLabel *>(QStringLiteral("lblUQ"));
    const QFont design = uq->font();

    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2407")).startsWith(QStringLiteral("ok ")));
    ASSERT_TRUE(DriveLink::waitFor([&] {
        return std::all_of(std::begin(values), std::end(values), [&](const char *name) { return text(name) == "not read"; });
    }, 5000));
    for (const char *name : values) {
        const auto *label = window->findChild<QLabel *>(QLatin1String(name));
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width()) << name;
    }
    EXPECT_FALSE(voltageDrawn());

    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_TRUE(DriveLink::waitFor([&] { return text("lblIQ") == "2.75 A" && text("lblFlux") == "100 %"; }, 5000));
    EXPECT_EQ(text("lblCurrent"), QStringLiteral("5.23 A"));
    EXPECT_EQ(uq->font(), design);
    EXPECT_TRUE(DriveLink::waitFor(voltageDrawn, 5000));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CtrlSchemeDrive, DiagramFollowsTheModeChangedOnTheKeypad)
{
    window->ShowForm();
    // The sample set: velocity control of an induction motor.
    EXPECT_EQ(key(), QStringLiteral("spd_cl_im"));
    keypad(QStringLiteral("P23 1"));
    ASSERT_TRUE(waitForKey("spd_ol_im"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Control Scheme - Sensorless Velocity Control, Induction Motor"));
    keypad(QStringLiteral("P105 1"));
    ASSERT_TRUE(DriveLink::waitFor([&] { return window->MotorType() == 1; }, 5000));
    keypad(QStringLiteral("P23 4"));
    ASSERT_TRUE(waitForKey("trq_cl_sm"));
    // Torque control with the encoder: its picture is shown.
    EXPECT_TRUE(gFeedbackConnected);
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("imgEncoder"))->isHidden());
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("lblRampRef"))->isHidden());
    keypad(QStringLiteral("P23 0"));
    ASSERT_TRUE(waitForKey("vf"));
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("picVector"))->isHidden());
    EXPECT_TRUE(prompt->calls().isEmpty());
}
