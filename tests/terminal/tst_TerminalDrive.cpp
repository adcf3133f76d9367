// The terminal and extension-board windows against the virtual drive: the
// lamps follow the drive's moving inputs, pinned monitor values show on the
// lamps, relay and bars, parameters changed at the drive's keypad relabel
// and mark the terminals, a function written without an answer shows as
// not read until it is read, monitor values the drive answers without data
// bytes show as not read until it gives them, and a drive of an older
// software version takes the board away.
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/ParamWindows.h"
#include "params/windows/modMain.h"
#include "platform/windows/Led.h"
#include "services/globals.h"
#include "shell/ProgramWindows.h"
#include "terminal/windows/frmExtBoard.h"
#include "terminal/windows/frmTerminal.h"
#include "terminal/windows/LevelBar.h"
#include "terminal/windows/TerminalPicture.h"

#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

#include <iostream>

namespace {

class TerminalDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        DriveSession::Options options = DriveSession::SampleSet(38400);
        // Parameters changed at the keypad are fetched as the program does.
        options.pollP999 = true;
        session = std::make_unique<DriveSession>(options);
        ASSERT_TRUE(session->start()) << session->errorString().toStdString();
        drive = &session->drive();
        gOnline = 1;
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmTerminal"), [] { return ChildWindow::Load<frmTerminal>(); });
        gOnlineWindows.Add(QStringLiteral("frmExtBoard"), [] { return ChildWindow::Load<frmExtBoard>(); });
        terminal = static_cast<frmTerminal *>(gOnlineWindows.Item(QStringLiteral("frmTerminal")));
        board = static_cast<frmExtBoard *>(gOnlineWindows.Item(QStringLiteral("frmExtBoard")));
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << drive->logText().toStdString();
        session.reset();
    }


    static QString text(const QWidget *window, const QString &name)
    {
        return window->findChild<QLabel *>(name)->text();
    }
    // Lamp colours as letters: G green, Y yellow, o grey, - anything else.
    static QString lamps(const QWidget *window, const char *name, int count)
    {
        QString shown;
        for (int i = 1; i <= count; ++i) {
            const QColor c = window->findChild<Led *>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i))->LampColor();
            shown += c == QColor(0, 255, 0) ? 'G' : c == QColor(255, 255, 0) ? 'Y' : c == QColor(128, 128, 128) ? 'o' : '-';
        }
        return shown;
    }
    // The mark of an inverted terminal (not one that says the inversion is not read).
    static bool markShown(const QWidget *window, int i)
    {
        const auto *mark = window->findChild<TerminalPicture *>(QStringLiteral("imgInv(%1)").arg(i));
        return !mark->isHidden() && !mark->NotRead();
    }
    static bool polls(int subIndex)
    {
        for (const auto &entry : gPollObjs) {
            if (entry.second.iObjIdx == 0x2407 && entry.second.iSubIdx == subIndex)
                return true;
        }
        return false;
    }

    std::unique_ptr<DriveSession> session;
    VirtualDrive *drive = nullptr;
    ScriptedPromptInstaller prompt;
    frmTerminal *terminal = nullptr;
    frmExtBoard *board = nullptr;
};

} // namespace

TEST_F(TerminalDrive, TerminalStripFollowsTheDriveLive)
{
    terminal->ShowForm();
    // The drive walks a lit input along L5 to L9 a step a second.
    QSet<QString> seen;
    ASSERT_TRUE(DriveLink::waitFor([&] {
        if (terminal->DigIn() != 0)
            seen.insert(lamps(terminal, "ledDigIn", 5));
        return seen.size() >= 2;
    }, 5000));

    drive->setMonitor(5, 0x25FF);
    drive->setMonitor(9, 4000);
    drive->setMonitor(24, 1234);
    drive->commandOk(QStringLiteral("keypad P32 1"));
    ASSERT_TRUE(DriveLink::waitFor([&] {
        return lamps(terminal, "ledDigIn", 5) == "GoGoo" && text(terminal, "lblAiValue") == "8.0 mA"
               && text(terminal, "lblAoValue") == "12.34 V";
    }, 5000));
    EXPECT_FALSE(terminal->findChild<QWidget *>(QStringLiteral("imgDoOn"))->isHidden());
    EXPECT_EQ(text(terminal, "lblAiFunction"), QStringLiteral("1 = 4 to 20 mA"));

    drive->commandOk(QStringLiteral("keypad P39 5"));
    ASSERT_TRUE(DriveLink::waitFor([&] { return markShown(terminal, 1) && markShown(terminal, 3); }, 5000));
    drive->commandOk(QStringLiteral("keypad P42 7"));
    ASSERT_TRUE(DriveLink::waitFor([&] { return text(terminal, "lblDiFunction(3)") == "7 = Fixed Speed 2"; }, 5000));
    EXPECT_FALSE(markShown(terminal, 2));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(TerminalDrive, ExtensionBoardFollowsTheDriveUntilAnOlderVersionTakesItAway)
{
    int32_t version = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x2000 + 243, 0, version, length));
    ASSERT_EQ(gSwVersion, 3120);
    board->ShowForm();
    ASSERT_TRUE(board->Visible());

    // Inputs fill up and empty, outputs count through their states: three
    // steps besides the empty board the window starts from.
    QSet<QString> seen;
    ASSERT_TRUE(DriveLink::waitFor([&] {
        seen.insert(lamps(board, "ledDigIn", 5) + lamps(board, "ledDigOut", 3));
        return seen.size() >= 4;
    }, 6000));

    drive->setMonitor(26, 0x0305);
    drive->commandOk(QStringLiteral("keypad P510 17"));
    ASSERT_TRUE(DriveLink::waitFor([&] {
        return lamps(board, "ledDigIn", 5) == "GGooo" && lamps(board, "ledDigOut", 3) == "YoY" && markShown(board, 5);
    }, 5000));
    EXPECT_TRUE(markShown(board, 1));
    EXPECT_FALSE(markShown(board, 2));

    drive->commandOk(QStringLiteral("set P243 2000"));
    ASSERT_TRUE(gRS232->ReadValue(0x2000 + 243, 0, version, length));
    EXPECT_FALSE(board->Visible());
    EXPECT_FALSE(polls(26));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The relay's function P57 is written, which the drive takes, but every
// answer about P57 is lost, the write's and its read-back's: the drive may
// hold either function, and the relay's label says not read until P57 is
// read again.
TEST_F(TerminalDrive, ARelayFunctionWrittenWithoutAnswerShowsAsNotReadUntilRead)
{
    // The program's windows behind the parameter set, as the program installs them.
    struct ProgramWindowsInstalled {
        ProgramWindowsInstalled() { ProgramWindows::Install(); }
        ~ProgramWindowsInstalled()
        {
            ParamWindows::install(nullptr);
            CommWindows::install(nullptr);
        }
    } windows;
    terminal->ShowForm();
    session->given(57, 1);
    ASSERT_EQ(text(terminal, "lblDoFunction"), QStringLiteral("1 = Ready"));

    ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x2039")).startsWith(QStringLiteral("ok")));
    prompt->answerFurtherMsgBoxes(Mb::OK);   // what the failed write tells
    ApplyList apply;
    modMain::AddApplyObject(apply, DriveObject::RelayFunction, 3);
    EXPECT_FALSE(modMain::DoApply(apply));
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_EQ(drive->parameter(57), 3);
    ASSERT_FALSE(gParamSet->Param(DriveObject::RelayFunction)->fValueRead());
    const auto *relay = terminal->findChild<QLabel *>(QStringLiteral("lblDoFunction"));
    EXPECT_EQ(relay->text(), QStringLiteral("not read"));
    EXPECT_EQ(relay->palette().color(QPalette::WindowText), relay->palette().color(QPalette::PlaceholderText));

    DriveSession::readParameter(57);
    EXPECT_EQ(relay->text(), QStringLiteral("3 = Error"));
    EXPECT_NE(relay->palette().color(QPalette::WindowText), relay->palette().color(QPalette::PlaceholderText));
}

// The drive answers the polls of the monitor without data bytes: the
// analog values show "not read" beside empty bars, and no lamp or relay
// picture shows a state, until the drive gives its values again.
TEST_F(TerminalDrive, MonitorValuesPolledWithoutDataShowNotReadUntilTheDriveGivesThem)
{
    int32_t version = 0;
    int16_t length = 0;
    ASSERT_TRUE(gRS232->ReadValue(0x2000 + 243, 0, version, length));
    terminal->ShowForm();
    board->ShowForm();
    drive->setMonitor(5, 0x25FF);
    drive->setMonitor(9, 4000);
    drive->setMonitor(24, 1234);
    drive->setMonitor(26, 0x0305);
    const auto given = [&] {
        const QString input = text(terminal, "lblAiValue");
        return lamps(terminal, "ledDigIn", 5) == "GoGoo" && input.startsWith(QLatin1Char('4')) && input != "not read"
               && text(terminal, "lblAoValue") == "12.34 V" && lamps(board, "ledDigOut", 3) == "YoY";
    };
    ASSERT_TRUE(DriveLink::waitFor(given, 5000));
    const auto *relayOn = terminal->findChild<QWidget *>(QStringLiteral("imgDoOn"));
    const auto *relayOff = terminal->findChild<QWidget *>(QStringLiteral("imgDoOff"));
    const auto *aiValue = terminal->findChild<QLabel *>(QStringLiteral("lblAiValue"));
    const auto *aiFunction = terminal->findChild<QLabel *>(QStringLiteral("lblAiFunction"));
    const QRect functionPlace = aiFunction->geometry();

    // In German, whose "not read" is the longer.
    useLanguage(2);
    struct English {
        ~English() { useLanguage(1); }
    } english;
    ASSERT_TRUE(drive->command(QStringLiteral("fault add nodata obj=0x2407")).startsWith(QStringLiteral("ok ")));
    ASSERT_TRUE(DriveLink::waitFor([&] {
        return text(terminal, "lblAiValue") == "nicht gelesen" && text(terminal, "lblAoValue") == "nicht gelesen"
               && lamps(terminal, "ledDigIn", 5) == "-----" && lamps(board, "ledDigIn", 5) == "-----"
               && lamps(board, "ledDigOut", 3) == "---";
    }, 5000));
    EXPECT_TRUE(relayOn->isHidden());
    EXPECT_TRUE(relayOff->isHidden());
    EXPECT_EQ(terminal->findChild<LevelBar *>(QStringLiteral("pgbAnaIn"))->Value(), 0.0);
    // "not read" is shown whole in the value's place, and the function text
    // whole where it stands.
    EXPECT_GE(aiValue->width(), aiValue->sizeHint().width());
    EXPECT_EQ(aiFunction->geometry(), functionPlace);
    EXPECT_GE(aiFunction->width(), aiFunction->sizeHint().width());

    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_TRUE(DriveLink::waitFor(given, 5000));
    EXPECT_FALSE(relayOn->isHidden());
    EXPECT_EQ(lamps(board, "ledDigIn", 5), QStringLiteral("GGooo"));
    EXPECT_EQ(aiFunction->geometry(), functionPlace);
    EXPECT_TRUE(prompt->calls().isEmpty());
}
