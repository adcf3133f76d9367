// The positioning screen against the virtual drive serving the sample
// parameter set 12: the start gate as it reaches the wire (No, Yes, a mode
// the drive does not take) and moves to an absolute and a relative target
// that end with target reached.
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "online/frmPosing.h"
#include "online/OnlineWindow.h"
#include "online/StatusWordBits.h"
#include "platform/Led.h"
#include "services/globals.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class RemoteDrive : public ::testing::Test {
protected:
    void start(const QStringList &driveArgs = {})
    {
        DriveSession::Options options = DriveSession::SampleSet(38400);
        // Polled as on every connection: the OFF test and the lamps judge it.
        options.pollStatusWord = true;
        options.readStatusWord = false;
        options.drive.extraArgs = driveArgs;
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        QLocale::setDefault(QLocale::c());
        gOnline = true;
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmPosing"), [] { return ChildWindow::Load<frmPosing>(); });
        posing = dynamic_cast<frmPosing *>(gOnlineWindows.Item(QStringLiteral("frmPosing")));
        ASSERT_NE(posing, nullptr);
        posing->ShowForm();
        ASSERT_EQ(posing->txtSetting[0]->text(), QStringLiteral("2000"));
    }
    void TearDown() override
    {
        if (HasFailure() && drive != nullptr)
            std::cerr << drive->logText().toStdString();
        gTerminating = true;
        gOnlineWindows.Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session.reset();
        drive = nullptr;
    }

    // The drive's own reading of an object.
    int64_t driveValue(const QString &object) const
    {
        const QString reply = drive->command(QStringLiteral("get ") + object);
        EXPECT_TRUE(reply.startsWith(QStringLiteral("ok "))) << reply.toStdString();
        return reply.mid(3).toLongLong();
    }
    qsizetype mark() const { return drive->logText().size(); }
    // The writes the drive received since at, as "<object>.<sub>=<bytes>".
    QStringList writesSince(qsizetype at) const
    {
        QStringList writes;
        for (const DriveLink::Request &r : DriveLink::requests(drive->logText().mid(at))) {
            if (!r.data.isEmpty())
                writes << QStringLiteral("%1.%2=%3").arg(r.object, 4, 16, QLatin1Char('0')).arg(r.subIndex).arg(r.data);
        }
        return writes;
    }
    static bool startWritten(const QStringList &writes)
    {
        for (const QString &write : writes) {
            if (write.startsWith(QLatin1String("607a")) || write == QLatin1String("6040.0=1F 00"))
                return true;
        }
        return false;
    }
    // The screen's lamp and position show the drive standing at position.
    bool standsAt(const QString &position) const
    {
        return posing->lblActPos->text() == position && posing->ledTargReach->LampColor() == StatusWordBits::Green;
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    frmPosing *posing = nullptr;
    ScriptedPromptInstaller prompt;
};

} // namespace

TEST_F(RemoteDrive, NoToTheModeQuestionMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const qsizetype at = mark();
    prompt->answerMsgBox(Mb::No);
    posing->cmdGotoPos[1]->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral("Set Mode_Of_Operation to Profile Position Mode?")));
    EXPECT_TRUE(writesSince(at).isEmpty()) << writesSince(at).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 0);
    EXPECT_EQ(driveValue(QStringLiteral("P22")), 0);
}

TEST_F(RemoteDrive, ModeTheDriveDoesNotTakeMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(start({QStringLiteral("--modes"), QStringLiteral("3")}));
    const qsizetype at = mark();
    prompt->answerMsgBox(Mb::Yes);
    prompt->answerMsgBox(Mb::OK);
    posing->cmdGotoPos[1]->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text,
              QStringLiteral("Failed to set Mode_Of_Operation to Profile Position Mode\r\nCurrent Mode: "
                             "Profile Velocity Mode"));
    const QStringList writes = writesSince(at);
    EXPECT_FALSE(startWritten(writes)) << writes.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 0);
}

TEST_F(RemoteDrive, MovesToAnAbsoluteAndARelativeTargetUntilTargetReached)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A brisk profile, so that each move takes a fraction of a second.
    posing->txtSetting[0]->setText(QStringLiteral("20000"));
    posing->txtSetting[1]->setText(QStringLiteral("200000"));
    posing->txtSetting[2]->setText(QStringLiteral("200000"));
    posing->cmdWriteValues->click();
    ASSERT_EQ(driveValue(QStringLiteral("0x6081")), 20000);

    // Yes to the question: remote mode and profile position mode, then the move.
    prompt->answerMsgBox(Mb::Yes);
    qsizetype at = mark();
    posing->cmdGotoPos[1]->click();
    QStringList writes = writesSince(at);
    EXPECT_EQ(writes.mid(writes.size() - 3),
              QStringList({"607a.0=E8 03 00 00", "6040.0=1F 00", "6040.0=0F 00"}));
    EXPECT_EQ(driveValue(QStringLiteral("P22")), 3);
    EXPECT_EQ(driveValue(QStringLiteral("0x6061")), 1);
    ASSERT_TRUE(DriveLink::waitFor([this] { return standsAt(QStringLiteral("1000")); }, 10000))
        << posing->lblActPos->text().toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 1000);
    EXPECT_NE(gCANObjects.item(modCANobjects::ObjKey(0x6041)).iValue & 0x400, 0);

    // Relative from there; the drive is in its mode: no question.
    posing->optRelative->click();
    posing->txtTargetPos[0]->setText(QStringLiteral("-400"));
    at = mark();
    posing->cmdGotoPos[0]->click();
    writes = writesSince(at);
    EXPECT_EQ(writes, QStringList({"607a.0=70 FE FF FF", "6040.0=5F 00", "6040.0=4F 00"}));
    ASSERT_TRUE(DriveLink::waitFor([this] { return standsAt(QStringLiteral("600")); }, 10000))
        << posing->lblActPos->text().toStdString();
    EXPECT_EQ(driveValue(QStringLiteral("0x6064")), 600);
    EXPECT_EQ(prompt->calls().size(), 1);
}
