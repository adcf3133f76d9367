// The read/write/watch window over the communication object and a scripted
// drive: every number form, the display forms, failures and the watch.
#include "comm/clsRS232.h"
#include "comm/windows/frmRw.h"
#include "CommObjRig.h"
#include "online/OnlineWindow.h"
#include "platform/PrivateProfile.h"
#include "services/globals.h"
#include "services/windows/frmWatchWarn.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/ProgramWindows.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs action once when done() holds, checked from the event loop (inside
// the window's reads and waits); gives up after a few seconds so that a
// watch that does not end fails instead of hanging.
class WhenReady {
public:
    WhenReady(std::function<bool()> done, std::function<void()> action)
    {
        // The clock starts before the timer, so the 5000 ms limit counts from construction. Done()
        // is first checked on the first timeout, once the event loop runs inside a click.
        clock.start();
        timer.setInterval(1);
        // Done and action are moved into the lambda. The connection belongs to the member timer,
        // so it ends when this object is destroyed; the object must stay in place while the timer
        // runs because the lambda holds this.
        QObject::connect(&timer, &QTimer::timeout, [this, done = std::move(done), action = std::move(action)] {
            if (done()) {
                // The timer is stopped before action runs, so an action that re-enters the event
                // loop (a close, an exit) cannot fire it a second time.
                timer.stop();
                fired = true;
                action();
            } else if (clock.elapsed() > 5000) {
                // On timeout the action is not run and fired stays false, so the caller's check
                // fails. Clearing fDoWatch on the loaded frmRw lets the click that started the
                // watch return instead of hanging; the QPointer is null when no frmRw comes back.
                timer.stop();
                if (QPointer<frmRw> rw = qobject_cast<frmRw *>(gOnlineWindows.IfLoaded(QStringLiteral("frmRw"))))
                    rw->fDoWatch = false;
            }
        });
        timer.start();
    }
    // Set just before action runs; callers read it after the click that ran the event loop has
    // returned.
    bool fired = false;

private:
    QTimer timer;
    QElapsedTimer clock;
};

// SetUp opens the rig, marks the program online, registers a loader for "frmRw" and gets the
// window through Item, which loads it on first use. TearDown clears the registrations and runs
// deferred deletions, so each test gets a newly loaded window.
class RwWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.open();
        gOnline = true;
        // Set to -1 here; WriteDoesNothingWhileCommunicationIsStopped sets it to 0 and expects no
        // write.
        gCommState = -1;
        gOnlineWindows.Clear();
        gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return ChildWindow::Load<frmRw>(); });
        // The static_cast holds because the registered factory builds a frmRw.
        rw = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
        rw->ShowForm();
    }

    void TearDown() override
    {
        gOnlineWindows.Clear();
        // Deferred deletions run here so a window closed or unloaded in one test is destroyed
        // before the next, which also nulls the QPointer.
        runDeletions();
    }

    // Plain setText sends no key events; the tests use QTest::keyClick or keyClicks where key
    // handling is meant to take part.
    void type(QLineEdit *box, const QString &text) { box->setText(text); }

    // The read requests the drive saw.
    QList<CommObjRig::Frame> reads() const
    {
        // Frames whose blkId has 1 in its two low bits count as reads. The list is rebuilt on each
        // call, so it reflects rig.requests as of that moment, including after
        // rig.requests.clear().
        QList<CommObjRig::Frame> frames;
        for (const CommObjRig::Frame &frame : rig.requests)
            if ((frame.blkId & 3) == 1)
                frames << frame;
        return frames;
    }

    // f(n) runs when the drive has taken the n-th read request.
    void afterEachRead(std::function<void(int)> f)
    {
        // The previous onWrite is captured by value and called first, so the drive records and
        // answers the request before f runs. As traced in WatchShowsEachReadAndStopsOnStop, the
        // window has not yet shown that answer when f runs. A second call wraps this wrapper
        // again.
        rig.port->onWrite = [this, drive = rig.port->onWrite, f = std::move(f)](const QByteArray &frame) {
            drive(frame);
            // N counts reads since rig.requests was last cleared, so after a clear the count
            // starts again at 1.
            if ((rig.requests.last().blkId & 3) == 1)
                f(static_cast<int>(reads().size()));
        };
    }

    void watchWithoutWarning()
    {
        // With gNoWatchWarn set, the start skips the warning dialog, as WatchWarningGuardsTheStart
        // checks both ways.
        gNoWatchWarn = true;
        rw->cmdDoWatch->click();
    }

    CommObjRig rig;
    ScriptedPromptInstaller prompt;
    QPointer<frmRw> rw;
};

} // namespace

TEST_F(RwWindow, LoadsWithItsTextsAndTheSignedForm)
{
    EXPECT_EQ(rw->windowTitle(), QStringLiteral("Read, Write or Watch Parameter or Object"));
    EXPECT_EQ(rw->lblLabel[0]->text(), QStringLiteral("Par/Obj"));
    EXPECT_EQ(rw->cmdRead->text(), QStringLiteral("&Read"));
    EXPECT_EQ(rw->optFormat[frmRw::Hexadecimal]->text(), QStringLiteral("hexadecimal"));
    EXPECT_TRUE(rw->optFormat[frmRw::Signed]->isChecked());
    EXPECT_EQ(rw->txtParObj->text(), QStringLiteral("0"));
    EXPECT_EQ(rw->txtLength->text(), QStringLiteral("2"));
    EXPECT_EQ(rw->txtWatchInterval->text(), QStringLiteral("300"));
    EXPECT_EQ(rw->Left(), 2310);
    EXPECT_EQ(rw->Top(), 2310);
    EXPECT_EQ(gOpenWindows, 0u);
}

// At the main window's default size (12000 x 9000 twips) the window, shown
// at its default place, lies whole in the main window's child area in either
// language: its Read and Write buttons are not cut off at the right.
TEST_F(RwWindow, ShownAtTheDefaultPlaceItLiesWholeInTheMainWindow)
{
    frmMain main;
    // 12000 / 15 = 800 and 9000 / 15 = 600 pixels, the twips given above at 15 twips per pixel.
    main.resize(12000 / 15, 9000 / 15);
    main.show();
    for (int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "English" : "German");
        useLanguage(language);
        // The window is unloaded and loaded again for each language, so its texts and size are
        // built in that language before the check.
        gOnlineWindows.Clear();
        runDeletions();
        gOnlineWindows.Add(QStringLiteral("frmRw"), [] { return ChildWindow::Load<frmRw>(); });
        rw = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
        rw->ShowForm();
        // Processing events lets the MDI subwindow frame take its final geometry before it is
        // measured.
        QCoreApplication::processEvents();
        const QWidget *frame = rw->parentWidget();
        ASSERT_TRUE(qobject_cast<const QMdiSubWindow *>(frame));
        EXPECT_TRUE(main.ChildArea()->viewport()->rect().contains(frame->geometry()));
    }
    // The language is global, so English is restored for the tests that follow.
    useLanguage(1);
}

TEST_F(RwWindow, EveryNumberFormAddressesTheSameObject)
{
    rig.values[{0x6041, 0}] = le(0xFFFF, 2);
    rig.values[{0x2064, 0}] = le(7, 2);
    const struct {
        const char *parObj;
        int object;
    } table[] = {
        {"0x6041", 0x6041}, {"6041h", 0x6041}, {"&h6041", 0x6041}, {"24641", 0x6041}, {"100", 0x2064},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.parObj);
        type(rw->txtParObj, QString::fromLatin1(row.parObj));
        rw->cmdRead->click();
        ASSERT_FALSE(reads().isEmpty());
        EXPECT_EQ(reads().last().object, row.object);
        EXPECT_EQ(reads().last().subIndex, 0);
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RwWindow, ReadShowsTheAnswerInEachDisplayForm)
{
    rig.values[{0x6041, 3}] = le(0xFFFF, 2);
    type(rw->txtParObj, QStringLiteral("0x6041"));
    type(rw->txtIndex, QStringLiteral("3"));
    // Length 4 is asked, but the drive answers with two bytes, so the Length box becomes 2 after
    // the read.
    type(rw->txtLength, QStringLiteral("4"));
    rw->cmdRead->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("-1"));
    EXPECT_EQ(rw->txtLength->text(), QStringLiteral("2"));
    const struct {
        frmRw::DisplayFormat format;
        const char *shown;
    } table[] = {{frmRw::Hexadecimal, "0xFFFF"}, {frmRw::Unsigned, "65535"}, {frmRw::Signed, "-1"}};
    for (const auto &row : table) {
        rw->optFormat[row.format]->click();
        EXPECT_EQ(rw->txtData->text(), QString::fromLatin1(row.shown));
    }

    // A parameter answers in its signed reading.
    rig.values[{0x2001, 0}] = le(0xFFFF, 2);
    type(rw->txtParObj, QStringLiteral("1"));
    type(rw->txtIndex, QStringLiteral("0"));
    rw->optFormat[frmRw::Hexadecimal]->click();
    // Enter in the Par/Obj box reads P1; hexadecimal was chosen first, so the answer shows as
    // 0xFFFF.
    QTest::keyClick(rw->txtParObj, Qt::Key_Return);
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("0xFFFF"));
    rw->optFormat[frmRw::Signed]->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("-1"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RwWindow, WriteSendsTheTypedValueInItsLength)
{
    const struct {
        const char *data;
        const char *length;
        QByteArray sent;
        const char *shown;
    } table[] = {
        {"0xFF", "1", QByteArray("\xFF", 1), "-1"},
        {"255", "1", QByteArray("\xFF", 1), "-1"},
        {"", "2", QByteArray("\x00\x00", 2), "0"},
        {"-2", "4", QByteArray("\xFE\xFF\xFF\xFF", 4), "-2"},
        {"1234h", "2", QByteArray("\x34\x12", 2), "+4660"},
    };
    type(rw->txtParObj, QStringLiteral("0x6060"));
    for (const auto &row : table) {
        SCOPED_TRACE(row.data);
        type(rw->txtLength, QString::fromLatin1(row.length));
        type(rw->txtData, QString::fromLatin1(row.data));
        rw->cmdWrite->click();
        ASSERT_FALSE(rig.writesTo(0x6060).isEmpty());
        EXPECT_EQ(rig.writesTo(0x6060).last().data, row.sent);
        EXPECT_EQ(rw->txtData->text(), QString::fromLatin1(row.shown));
        EXPECT_EQ(rw->txtLength->text(), QString::fromLatin1(row.length));
    }

    // Enter in the data box writes too.
    type(rw->txtData, QStringLiteral("3"));
    QTest::keyClick(rw->txtData, Qt::Key_Return);
    // Five table writes plus the Enter write make 6 writes to 0x6060.
    EXPECT_EQ(rig.writesTo(0x6060).size(), 6);

    // What the user types while the write waits for its answer stays his.
    rig.onDriveWrite = [this](const CommObjRig::Frame &) {
        rw->txtData->selectAll();
        QTest::keyClicks(rw->txtData, QStringLiteral("7"));
    };
    type(rw->txtData, QStringLiteral("4"));
    rw->cmdWrite->click();
    EXPECT_EQ(rig.writesTo(0x6060).last().data, QByteArray("\x04\x00", 2));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("7"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RwWindow, WriteDoesNothingWhileCommunicationIsStopped)
{
    // With gCommState at 0, Write neither sends nor prompts.
    gCommState = 0;
    type(rw->txtParObj, QStringLiteral("0x6060"));
    type(rw->txtData, QStringLiteral("1"));
    rw->cmdWrite->click();
    EXPECT_TRUE(rig.writesTo(0x6060).isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RwWindow, FailuresAreToldAndNothingBadIsSent)
{
    // The drive refuses: the communication object's own messages.
    rig.refusals[0x6060] = 0x06090030;
    type(rw->txtParObj, QStringLiteral("0x6061"));
    rw->txtData->setText(QStringLiteral("+5"));
    prompt->answerMsgBox(Mb::OK);
    rw->cmdRead->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to read Object 0x6061.0"));
    // A failed read leaves the Data box as it was.
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+5"));

    type(rw->txtParObj, QStringLiteral("0x6060"));
    type(rw->txtLength, QStringLiteral("1"));
    prompt->answerMsgBox(Mb::OK);
    rw->cmdWrite->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    // The Data box still holds "+5", written in one byte, so the message names the value as 05h.
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Failed to write Object 6060h to 05h"));

    // Input the window cannot read is reported once and nothing is sent.
    // The Data box only counts for a write.
    const int sent = static_cast<int>(rig.requests.size());
    const struct {
        const char *parObj;
        const char *index;
        const char *data;
        const char *length;
        const char *error;
        bool read;   // a read reports it too
    } table[] = {
        {"0x6060", "0", "0x123", "1", "Error (6) in Module GetValues:\r\nOverflow", false},
        {"0x6060", "0", "five", "2", "Error (13) in Module GetValues:\r\nType mismatch", false},
        {"0x8000", "0", "0", "2", "Error (6) in Module GetValues:\r\nOverflow", true},
        {"-1", "0", "0", "2", "Error (6) in Module GetValues:\r\nOverflow", true},
        {"0x6060", "256", "0", "2", "Error (6) in Module GetValues:\r\nOverflow", true},
        {"0x6060", "0", "0", "0", "Error (5) in Module GetValues:\r\nInvalid procedure call or argument", true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.parObj);
        type(rw->txtParObj, QString::fromLatin1(row.parObj));
        type(rw->txtIndex, QString::fromLatin1(row.index));
        type(rw->txtData, QString::fromLatin1(row.data));
        type(rw->txtLength, QString::fromLatin1(row.length));
        for (QPushButton *button : {rw->cmdRead, rw->cmdWrite}) {
            // Rows with read false have a bad Data value only, which a read ignores, so only Write
            // is clicked for them.
            if (button == rw->cmdRead && !row.read)
                continue;
            prompt->answerMsgBox(Mb::OK);
            button->click();
            EXPECT_EQ(prompt->calls().last().text, QString::fromLatin1(row.error));
        }
    }
    EXPECT_EQ(rig.requests.size(), sent);
}

// The drive answers a read of P1 without data bytes: the Data box shows
// "not read", which no write takes for a value: Write tells it as not read,
// never as a mistyped number. The next read and a watch
// go to the drive and show what it gives.
TEST_F(RwWindow, AValueNotReadIsNeitherWrittenNorInTheWayOfTheNextRead)
{
    // An empty value makes the drive answer with no data bytes.
    rig.values[{0x2001, 0}] = QByteArray();
    type(rw->txtParObj, QStringLiteral("1"));
    rw->txtData->setText(QStringLiteral("+5"));
    rw->cmdRead->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("not read"));
    EXPECT_TRUE(prompt->calls().isEmpty());

    const int sent = static_cast<int>(rig.requests.size());
    prompt->answerMsgBox(Mb::OK);
    rw->cmdWrite->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Not read (the drive has not given the value), so nothing was written: Data"));
    // The refused write added no request.
    EXPECT_EQ(rig.requests.size(), sent);

    rig.values[{0x2001, 0}] = le(7, 2);
    rw->cmdRead->click();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+7"));

    rig.values[{0x2001, 0}] = QByteArray();
    rw->cmdRead->click();
    ASSERT_EQ(rw->txtData->text(), QStringLiteral("not read"));
    rig.values[{0x2001, 0}] = le(8, 2);
    // Stop is clicked at the first read, so the watch reads once. Its +8 shows that a "not read"
    // Data box does not block the watch.
    afterEachRead([&](int) { rw->cmdStopWatch->click(); });
    watchWithoutWarning();
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+8"));
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST_F(RwWindow, LengthAboveFourBeepsAndBecomesFour)
{
    // A typed 7 exceeds the four-byte limit: one beep, and the box holds 4.
    QTest::keyClicks(rw->txtLength, QStringLiteral("7"));
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(rw->txtLength->text(), QStringLiteral("4"));
    type(rw->txtLength, QStringLiteral("3"));
    // Setting 3 through setText adds no beep.
    EXPECT_EQ(prompt->beeps(), 1);
}

TEST_F(RwWindow, WatchWarningGuardsTheStart)
{
    rig.values[{0x2001, 0}] = le(9, 2);
    type(rw->txtParObj, QStringLiteral("1"));
    gNoWatchWarn = false;
    prompt->answerDialog([](QDialog &d) { static_cast<frmWatchWarn &>(d).cmdCancel->click(); });
    // Cancel in the warning leaves the watch unstarted and the flag unset.
    rw->cmdDoWatch->click();
    EXPECT_TRUE(reads().isEmpty());
    EXPECT_FALSE(gNoWatchWarn);

    // Confirmed with "don't show again": the watch runs, and the next one
    // starts without the warning.
    for (int run = 0; run < 2; ++run) {
        // Only the first run scripts the dialog; the second run works only if no warning appears.
        // The total of 2 dialogs counts the cancel plus this one.
        if (run == 0) {
            prompt->answerDialog([](QDialog &d) {
                auto &warning = static_cast<frmWatchWarn &>(d);
                warning.chkNoShowAgain->setChecked(true);
                warning.cmdOK->click();
            });
        }
        // Stops after the first read; fired shows the watch really ran.
        WhenReady stop([&] { return !reads().isEmpty(); }, [&] { rw->cmdStopWatch->click(); });
        rw->cmdDoWatch->click();
        EXPECT_TRUE(stop.fired);
        EXPECT_TRUE(gNoWatchWarn);
    }
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::Dialog).size(), 2);
}

TEST_F(RwWindow, WatchShowsEachReadAndStopsOnStop)
{
    rig.values[{0x2001, 0}] = le(1, 2);
    type(rw->txtParObj, QStringLiteral("1"));
    type(rw->txtWatchInterval, QStringLiteral("0"));
    // A 0 interval, committed with Enter, is set before the watch starts.
    QTest::keyClick(rw->txtWatchInterval, Qt::Key_Return);
    QStringList shown;
    bool disabled = true;
    // Trace: at read 1 the box still shows the initial "0" and the value becomes 2. Read n shows
    // the answer of read n-1, so the list is "0" to "+4". Read 5's answer, "+5", is shown after
    // the loop ends.
    afterEachRead([&](int n) {
        shown << rw->txtData->text();
        // Stays true only if at every read the values frame and the Read, Write and Watch buttons
        // were disabled and fDoWatch was set.
        disabled = disabled && !rw->fraValues->isEnabled() && !rw->cmdRead->isEnabled()
            && !rw->cmdWrite->isEnabled() && !rw->cmdDoWatch->isEnabled() && rw->fDoWatch;
        // The drive's value changes under the watch.
        rig.values[{0x2001, 0}] = le(n + 1, 2);
        if (n == 5)
            rw->cmdStopWatch->click();
    });
    watchWithoutWarning();
    // Stop ends the loop after the read that was under way.
    EXPECT_EQ(reads().size(), 5);
    EXPECT_EQ(shown, QStringList({"0", "+1", "+2", "+3", "+4"}));
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+5"));
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(rw->fDoWatch);
    EXPECT_TRUE(rw->fraValues->isEnabled());
    EXPECT_TRUE(rw->cmdDoWatch->isEnabled());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RwWindow, AFailedWatchReadIsToldOnceAndEndsTheWatch)
{
    rig.refusals[0x2001] = 0x06020000;
    type(rw->txtParObj, QStringLiteral("1"));
    type(rw->txtWatchInterval, QStringLiteral("0"));
    QTest::keyClick(rw->txtWatchInterval, Qt::Key_Return);
    prompt->answerMsgBox(Mb::OK);
    // A watch that went on is stopped after its third read.
    afterEachRead([&](int n) {
        if (n == 3)
            rw->cmdStopWatch->click();
    });
    watchWithoutWarning();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to read P1"));
    EXPECT_EQ(reads().size(), 1);
    EXPECT_FALSE(rw->fDoWatch);
    EXPECT_TRUE(rw->cmdDoWatch->isEnabled());
    EXPECT_TRUE(rw->cmdRead->isEnabled());

    // Once the parameter reads again, a new watch runs until Stop.
    rig.refusals.erase(0x2001);
    rig.values[{0x2001, 0}] = le(7, 2);
    // The afterEachRead hook stays installed; clearing the requests restarts its count, so this
    // watch stops after exactly 3 reads.
    rig.requests.clear();
    watchWithoutWarning();
    EXPECT_EQ(reads().size(), 3);
    EXPECT_EQ(rw->txtData->text(), QStringLiteral("+7"));
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST_F(RwWindow, WatchOnlyBeepsWhenOfflineOrOnBadInput)
{
    gOnline = false;
    watchWithoutWarning();
    // Offline, starting a watch only beeps and sends nothing.
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_TRUE(rig.requests.isEmpty());

    gOnline = true;
    // "zz" is no number: one message, a second beep, and Watch stays enabled.
    type(rw->txtParObj, QStringLiteral("zz"));
    prompt->answerMsgBox(Mb::OK);
    watchWithoutWarning();
    EXPECT_EQ(prompt->beeps(), 2);
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    EXPECT_TRUE(rw->cmdDoWatch->isEnabled());
    EXPECT_TRUE(rig.requests.isEmpty());
}

TEST_F(RwWindow, WatchEndsWhenTheWindowHidesOrTheLinkStops)
{
    // The program's windows as the communication object reaches them.
    ProgramWindows::Install();
    rig.values[{0x2001, 0}] = le(1, 2);
    type(rw->txtParObj, QStringLiteral("1"));
    const struct {
        const char *how;
        std::function<void()> end;
    } table[] = {
        {"HideForm", [&] { rw->HideForm(); }},
        {"link off", [&] { gRS232->RunComm(false); }},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.how);
        // Each row reopens the link and reshows the window, since the previous row's ending hid
        // one or stopped the other.
        rig.open();
        rw->ShowForm();
        // Between two reads, so that no read is cut short with a message.
        WhenReady end([&] { return reads().size() >= 2 && !gRS232->CommPending(); }, row.end);
        rig.requests.clear();
        watchWithoutWarning();
        EXPECT_TRUE(end.fired);
        EXPECT_FALSE(rw->fDoWatch);
        EXPECT_TRUE(rw->cmdRead->isEnabled());
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
}

TEST_F(RwWindow, CloseBoxDuringAWatchUnloadsTheWindowAfterTheLoop)
{
    // Without a watch the close box only hides.
    rw->close();
    // Closed without a watch, the window only hides: after deletions it still exists and is still
    // the loaded "frmRw".
    runDeletions();
    ASSERT_TRUE(rw);
    EXPECT_FALSE(rw->Visible());
    EXPECT_EQ(gOnlineWindows.IfLoaded(QStringLiteral("frmRw")), rw.data());

    rw->ShowForm();
    rig.values[{0x2001, 0}] = le(1, 2);
    type(rw->txtParObj, QStringLiteral("1"));
    type(rw->txtData, QStringLiteral("77"));
    bool stillThereAfterClose = false;
    WhenReady close([&] { return reads().size() >= 2; },
                    [&] {
                        rw->close();
                        // During the watch, close leaves the window visible with fDoWatch cleared;
                        // the unload waits until the watch loop has ended.
                        stillThereAfterClose = rw->Visible() && !rw->fDoWatch;
                    });
    watchWithoutWarning();
    EXPECT_TRUE(close.fired);
    EXPECT_TRUE(stillThereAfterClose);
    // Once the loop is over the window is no longer loaded, and the deletions destroy it.
    EXPECT_EQ(gOnlineWindows.IfLoaded(QStringLiteral("frmRw")), nullptr);
    runDeletions();
    EXPECT_FALSE(rw);

    // The next use loads it afresh with its first texts.
    auto *fresh = static_cast<frmRw *>(gOnlineWindows.Item(QStringLiteral("frmRw")));
    // The Data box holds "0" again, not the "77" typed before, so this is a new instance.
    EXPECT_EQ(fresh->txtData->text(), QStringLiteral("0"));
}

TEST_F(RwWindow, AWindowUnloadedAfterAWatchIsStoredAsClosedAtExit)
{
    // The key an exit with the window open left behind.
    gIniFile = QStringLiteral("Corvane.ini");
    const QString file = PrivateProfile::FilePath(gIniFile);
    // The stored -1 stands for a window left open at a previous exit; AppExit must replace it with
    // 0.
    PrivateProfile::WriteString(QStringLiteral("Window Settings"), QStringLiteral("frmRw_Visible"), QStringLiteral("-1"),
                                file);
    rig.values[{0x2001, 0}] = le(1, 2);
    type(rw->txtParObj, QStringLiteral("1"));
    WhenReady close([&] { return reads().size() >= 2; }, [&] { rw->close(); });
    watchWithoutWarning();
    ASSERT_TRUE(close.fired);
    ASSERT_EQ(gOnlineWindows.IfLoaded(QStringLiteral("frmRw")), nullptr);

    bool cancel = true;
    // Cancel goes in true and must come back false, showing the exit went through.
    modMain::AppExit(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmRw_Visible"), 1, file), 0);
    // The window's Left, 2310 as in LoadsWithItsTextsAndTheSignedForm, is still stored although it
    // was unloaded before the exit.
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmRw_Left"), -1, file), 2310);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(RwWindow, WatchEndsWhenTheProgramExits)
{
    rig.values[{0x2001, 0}] = le(1, 2);
    type(rw->txtParObj, QStringLiteral("1"));
    bool cancel = true;
    int readsAtExit = 0;
    // The exit comes between reads; afterwards the read count must not grow, and the window must
    // be destroyed by the deletions.
    WhenReady exit([&] { return reads().size() >= 2 && !gRS232->CommPending(); },
                   [&] {
                       readsAtExit = static_cast<int>(reads().size());
                       modMain::AppExit(cancel);
                   });
    watchWithoutWarning();
    EXPECT_TRUE(exit.fired);
    EXPECT_FALSE(cancel);
    runDeletions();
    EXPECT_FALSE(rw);
    EXPECT_EQ(reads().size(), readsAtExit);
}
