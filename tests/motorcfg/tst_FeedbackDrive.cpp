// The feedback window against the virtual drive serving the sample parameter
// set 12: the pole-position estimation from each state of P107, with a
// refused write and read, and with the window closed, opened again or
// applied while the estimation waits; and the window's apply.
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "motorcfg/windows/frmFeedback.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "params/windows/ParamRows.h"
#include "services/globals.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"
#include "support/UserStop.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int16_t obj(int par)
{
    return static_cast<int16_t>(0x2000 + par);
}

// Runs action once the estimation has waited ms.
void during(int ms, std::function<void()> action)
{
    QTimer::singleShot(ms, std::move(action));
}

class FeedbackDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSession(DriveSession::SampleSet(38400)));
        modMain::GatherConfigWindows();
        // The drive's software (3120) and feedback values in the cache, as
        // after an upload.
        for (int par : {23, 69, 70, 71, 105, 106, 107, 109, 126, 127, 243})
            DriveSession::readParameter(par);
    }

    static void addFault(const QString &rule)
    {
        const QString reply = drive->command(QStringLiteral("fault add ") + rule);
        ASSERT_TRUE(reply.startsWith(QStringLiteral("ok "))) << reply.toStdString();
    }

    // What the program asked of the drive after a mark: "P107 := 2" for a
    // write, "P106?" for a read, in order, resends left out.
    static qsizetype mark() { return drive->mark(); }
    static QStringList trafficSince(qsizetype at)
    {
        return DriveLink::parameterTraffic(DriveLink::requestsWithoutResends(drive->logText(), at), true);
    }

    static frmFeedback *window() { return static_cast<frmFeedback *>(gConfigWindows.Item("frmFeedback")); }
    static frmFeedback *open()
    {
        int32_t none = -1;
        frmFeedback *w = window();
        EXPECT_TRUE(w->DoConfig(none));
        return w;
    }
    // Every mark the estimation set is given back.
    void expectMarksReleased(frmFeedback *w)
    {
        if (w != nullptr) {
            EXPECT_TRUE(w->cmdStartPoleDetect->isEnabled());
        }
        EXPECT_FALSE(prompt->waitCursor());
        EXPECT_FALSE(modWinUtil::ConfigBusy());
        modWinUtil::ConfigBusy(false);
        EXPECT_FALSE(modWinUtil::ApplyBusy());
        modWinUtil::ApplyBusy(false);
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(FeedbackDrive, EstimationAsksFromAnUnknownPolePositionAndShowsWhatTheDriveFound)
{
    const struct {
        int before;
        bool read;            // the program knows it
        const char *request;  // nullptr: no request is written
        const char *shown;
    } cases[] = {
        {0, true, "P107 := 2", "1 = Forward, Pole Position Estimated"},
        {3, true, "P107 := 4", "5 = Reverse, Pole Position Estimated"},
        {1, true, nullptr, "1 = Forward, Pole Position Estimated"},
        // Nothing is asked from a state the program does not know.
        {0, false, nullptr, "1 = Forward, Pole Position Estimated"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << (c.read ? "" : ", not read"));
        session->given(107, c.before);
        gParamSet->Param(DriveObject::Param(107))->setFValueRead(c.read);
        session->given(106, 0);
        frmFeedback *w = open();
        w->txtEncRes->setText(QStringLiteral("4096"));  // the user's entries stay
        const qsizetype at = mark();
        bool waitedBusy = false;
        during(1000, [&] { waitedBusy = !w->cmdStartPoleDetect->isEnabled() && prompt->waitCursor(); });
        w->cmdStartPoleDetect->click();
        QStringList expected{QStringLiteral("P108 := 1"), QStringLiteral("P107?"), QStringLiteral("P106?")};
        if (c.request != nullptr)
            expected.prepend(QString::fromLatin1(c.request));
        EXPECT_EQ(trafficSince(at), expected);
        EXPECT_TRUE(waitedBusy);
        EXPECT_EQ(w->rows->cmbFunction[1]->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("137"));
        EXPECT_EQ(w->txtEncRes->text(), QStringLiteral("4096"));
        EXPECT_EQ(drive->signedParameter(108), 0);
        EXPECT_TRUE(prompt->calls().isEmpty());
        expectMarksReleased(w);
    }
}

TEST_F(FeedbackDrive, RefusedWriteAndReadAreToldAndTheEstimationGoesOn)
{
    session->given(107, 0);
    frmFeedback *w = open();
    w->rows->txtValue[0]->setText(QStringLiteral("55"));
    addFault(QStringLiteral("abort obj=0x206C count=1 code=0x06090030"));  // the write of P108
    addFault(QStringLiteral("abort obj=0x206A count=1 code=0x08000020"));  // the read of P106
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    w->cmdStartPoleDetect->click();
    EXPECT_EQ(trafficSince(at), QStringList({"P107 := 2", "P108 := 1", "P107?", "P106?"}));
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Failed to write P108 to 1"));
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Failed to read P106"));
    // No estimation ran: P107 still asks for one. The angle the drive did
    // not give leaves the box as it was.
    EXPECT_EQ(w->rows->cmbFunction[1]->currentText(), QStringLiteral("2 = Forward, Estimate Pole Position"));
    EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("55"));
    expectMarksReleased(w);
}

// The estimation moves the motor: a request P107 the drive refused, or
// whose answer was lost, starts none. The failure is told once, P108 is not
// written and nothing waits or reads after it; a request that may have been
// taken leaves P107 not read.
TEST_F(FeedbackDrive, ARequestNotConfirmedStartsNoEstimation)
{
    const struct {
        const char *row;
        const char *fault;
        QString told;
        int held;  // P107 in the drive afterwards
    } rows[] = {
        {"refused", "abort obj=0x206B count=1 code=0x08000022", QStringLiteral("Failed to write P107 to 2"), 0},
        {"unanswered", "drop obj=0x206B",
         QStringLiteral("Failed to write P107 to 2\r\nThe drive did not answer."), 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        session->given(107, 0);
        frmFeedback *w = open();
        addFault(QString::fromLatin1(row.fault));
        prompt->answerFurtherMsgBoxes(Mb::OK);
        const qsizetype at = mark();
        w->cmdStartPoleDetect->click();
        ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
        EXPECT_EQ(trafficSince(at), QStringList({"P107 := 2"}));
        EXPECT_EQ(drive->signedParameter(108), 0);
        EXPECT_EQ(drive->signedParameter(107), row.held);
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls()[0].text, row.told);
        EXPECT_EQ(modParamSet::ShowsNotRead(w->rows->cmbFunction[1]), row.held != 0);
        expectMarksReleased(w);
        prompt->forgetCalls();
    }
}

// The findings the drive did not give after an estimation: its reads
// answered without data bytes, or refused and unanswered. As it estimates,
// the drive changes the pole position and clears the request itself: the
// set lost all three, the window shows the findings not read, and Apply
// writes none of them over what the drive found. So too where the program
// read them while the drive was still estimating (its values of then are
// not the drive's after), and where the request's answer was lost (the
// drive may have taken it and estimated).
TEST_F(FeedbackDrive, FindingsNotGivenAfterAnEstimationShowNotReadAndAreNotWritten)
{
    const struct {
        const char *row;
        QStringList faults;
        qsizetype told;
        bool readDuring = false;
    } rows[] = {
        {"without data", {"nodata obj=0x206B", "nodata obj=0x206A"}, 0},
        {"refused and unanswered",
         {"abort obj=0x206B nth=2 count=1 code=0x08000020", "drop obj=0x206A"}, 2},
        {"read during the estimation, then refused and unanswered",
         {"abort obj=0x206B count=1 code=0x08000020", "drop obj=0x206A"}, 2, true},
        {"request unanswered, then refused and unanswered",
         {"drop obj=0x206C", "abort obj=0x206B nth=2 count=1 code=0x08000020", "drop obj=0x206A"}, 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        session->given(107, 0);
        session->given(106, 55);
        DriveSession::readParameter(108);
        frmFeedback *w = open();
        const auto addFaults = [&row] {
            for (const QString &fault : row.faults)
                addFault(fault);
        };
        // The drive takes 1.5 s to estimate.
        if (row.readDuring) {
            during(1000, [&addFaults] {
                for (int par : {106, 107, 108})
                    DriveSession::readParameter(par);
                addFaults();
            });
        } else {
            addFaults();
        }
        prompt->answerFurtherMsgBoxes(Mb::OK);
        w->cmdStartPoleDetect->click();
        ASSERT_EQ(drive->command(QStringLiteral("fault clear all")), QStringLiteral("ok"));
        ASSERT_EQ(drive->signedParameter(107), 1);
        ASSERT_EQ(drive->signedParameter(106), 137);
        ASSERT_EQ(drive->signedParameter(108), 0);
        EXPECT_EQ(prompt->calls().size(), row.told);
        for (int par : {106, 107, 108})
            EXPECT_FALSE(gParamSet->Param(obj(par))->fValueRead()) << "P" << par;
        QComboBox *direction = w->rows->cmbFunction[1];
        QLineEdit *angle = w->rows->txtValue[0];
        EXPECT_EQ(direction->currentIndex(), -1) << direction->currentText().toStdString();
        EXPECT_EQ(direction->placeholderText(), QStringLiteral("not read"));
        EXPECT_EQ(angle->text(), QString());
        EXPECT_EQ(angle->placeholderText(), QStringLiteral("not read"));

        const qsizetype at = mark();
        w->cmdApply->click();
        const QStringList written = trafficSince(at);
        for (const char *par : {"P106", "P107", "P108"})
            EXPECT_TRUE(written.filter(QString::fromLatin1(par)).isEmpty()) << written.join(", ").toStdString();
        EXPECT_EQ(drive->signedParameter(107), 1);
        EXPECT_EQ(drive->signedParameter(106), 137);
        EXPECT_EQ(prompt->calls().size(), row.told);
        expectMarksReleased(w);
        prompt->forgetCalls();
    }
}

// The findings replace the angle the user typed and the direction the user
// picked before the estimation, and are the drive's: the window shows what
// the program reads of them afterwards (here after the drive's keypad set
// them), and its Apply leaves the drive at that.
TEST_F(FeedbackDrive, TheFindingsFollowWhatIsReadAfterwards)
{
    session->given(107, 0);
    session->given(106, 0);
    frmFeedback *w = open();
    QComboBox *direction = w->rows->cmbFunction[1];
    QLineEdit *angle = w->rows->txtValue[0];
    angle->setFocus();
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral("45"));
    direction->setFocus();
    QTest::keyClick(direction, Qt::Key_Down);
    QTest::keyClick(direction, Qt::Key_Down);
    ASSERT_EQ(direction->currentText(), QStringLiteral("2 = Forward, Estimate Pole Position"));
    w->cmdStartPoleDetect->click();
    ASSERT_EQ(direction->currentText(), QStringLiteral("1 = Forward, Pole Position Estimated"));
    ASSERT_EQ(angle->text(), QStringLiteral("137"));

    drive->setParameter(107, 5);
    drive->setParameter(106, 200);
    DriveSession::readParameter(107);
    DriveSession::readParameter(106);
    EXPECT_EQ(direction->currentText(), QStringLiteral("5 = Reverse, Pole Position Estimated"));
    EXPECT_EQ(angle->text(), QStringLiteral("200"));
    w->cmdApply->click();
    EXPECT_EQ(drive->signedParameter(107), 5);
    EXPECT_EQ(drive->signedParameter(106), 200);
    EXPECT_TRUE(prompt->calls().isEmpty());
    expectMarksReleased(w);
}

TEST_F(FeedbackDrive, WindowClosedDuringTheWaitIsUnloadedOnlyWhenTheEstimationEnds)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        session->given(107, 0);
        QPointer<frmFeedback> w = open();
        bool hiddenAndWaiting = false;
        during(500, [&] {
            if (closeBox)
                w->close();
            else
                w->cmdCancel->click();
            runDeletions();
            hiddenAndWaiting = !w.isNull() && !w->Visible() && !w->IsUnloaded() && !w->cmdStartPoleDetect->isEnabled();
        });
        const qsizetype at = mark();
        w->cmdStartPoleDetect->click();
        EXPECT_TRUE(hiddenAndWaiting);
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->IsUnloaded());
        // The drive's findings reached the program all the same.
        EXPECT_EQ(trafficSince(at), QStringList({"P107 := 2", "P108 := 1", "P107?", "P106?"}));
        EXPECT_EQ(gParamSet->colParams().item(QString::number(obj(106)))->iValue(), 137);
        expectMarksReleased(w);
        runDeletions();
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
}

TEST_F(FeedbackDrive, WindowOpenedAgainDuringTheWaitStaysWithTheFindings)
{
    session->given(107, 3);
    QPointer<frmFeedback> w = open();
    during(300, [&] { w->cmdCancel->click(); });
    bool sameWindow = false;
    during(800, [&] {
        modMain::Configure(obj(106));
        sameWindow = window() == w.data() && w->Visible();
    });
    w->cmdStartPoleDetect->click();
    EXPECT_TRUE(sameWindow);
    runDeletions();
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->rows->cmbFunction[1]->currentText(), QStringLiteral("5 = Reverse, Pole Position Estimated"));
    EXPECT_EQ(w->rows->txtValue[0]->text(), QStringLiteral("137"));
    EXPECT_TRUE(prompt->calls().isEmpty());
    expectMarksReleased(w);
}

// An Apply during the wait, after the drive found the pole position (its
// estimation takes 1.5 s of the program's 3 s): the window shows the
// direction and the angle not read from the request on, as the drive changes
// them itself, and writes neither over what the drive found; its other
// values go out, the estimation's pointer stays and a second run is
// ignored. The findings read afterwards show.
TEST_F(FeedbackDrive, ApplyDuringTheWaitWritesNothingOfTheFindingsAndKeepsTheEstimationsPointer)
{
    session->given(107, 0);
    session->given(106, 55);
    QPointer<frmFeedback> w = open();
    QComboBox *direction = w->rows->cmbFunction[1];
    QLineEdit *angle = w->rows->txtValue[0];
    bool pointerKept = false;
    bool secondRunIgnored = false;
    bool notReadDuring = false;
    during(2000, [&] {
        notReadDuring = modParamSet::ShowsNotRead(angle) && modParamSet::ShowsNotRead(direction);
        w->cmdApply->click();
        pointerKept = prompt->waitCursor();
        const qsizetype before = mark();
        w->cmdStartPoleDetect_Click();
        secondRunIgnored = trafficSince(before).isEmpty();
    });
    const qsizetype at = mark();
    w->cmdStartPoleDetect->click();
    EXPECT_TRUE(notReadDuring);
    EXPECT_TRUE(pointerKept);
    EXPECT_TRUE(secondRunIgnored);
    EXPECT_EQ(trafficSince(at), QStringList({"P107 := 2", "P108 := 1", "P71 := 1", "P109 := 2", "P126 := 0",
                                             "P127 := 100", "P70 := 1024", "P69 := 0", "P107?", "P106?"}));
    EXPECT_EQ(drive->signedParameter(106), 137);
    EXPECT_EQ(drive->signedParameter(107), 1);
    EXPECT_EQ(angle->text(), QStringLiteral("137"));
    EXPECT_EQ(direction->currentText(), QStringLiteral("1 = Forward, Pole Position Estimated"));
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_TRUE(prompt->calls().isEmpty());
    expectMarksReleased(w);
}

// The estimation moves the motor. The user's Stop given while the request
// P107 waits ends it there: nothing of it goes out after the Stop. One asked
// for while a command holds the line is refused at its first write, with no
// wait and no reads behind it that would hold the command.
TEST_F(FeedbackDrive, TheUsersCommandEndsTheEstimationBeforeItIsAskedFor)
{
    const auto stop = [](const Caller &by) { modCANobjects::CmdSwitchOn(by); };
    session->given(107, 0);
    frmFeedback *w = open();
    // An answer time-out long enough for the Stop to come while the request waits.
    gRS232->objTLComm().setTimeOutInterval(1000);
    addFault(QStringLiteral("drop obj=0x206B count=1"));
    during(300, [&stop] { modCANobjects::UserCommand(modCANobjects::Command::Stop, stop); });
    prompt->answerFurtherMsgBoxes(Mb::OK);
    qsizetype at = mark();
    w->cmdStartPoleDetect->click();
    EXPECT_EQ(trafficSince(at), QStringList({"P107 := 2"}));
    EXPECT_EQ(drive->signedParameter(108), 0);
    expectMarksReleased(w);

    session->given(107, 0);
    prompt->forgetCalls();
    prompt->answerFurtherMsgBoxes(Mb::OK);
    at = mark();
    modCANobjects::UserCommand(modCANobjects::Command::Stop, [&](const Caller &by) {
        w->cmdStartPoleDetect_Click();
        stop(by);
    });
    EXPECT_TRUE(trafficSince(at).isEmpty()) << trafficSince(at).join(", ").toStdString();
    for (const auto &call : prompt->calls())
        EXPECT_FALSE(call.text.contains(QStringLiteral("P108")) || call.text.contains(QStringLiteral("P106")))
            << call.text.toStdString();
    expectMarksReleased(w);
}

// P108 may be written only while the drive is OFF: before its write the
// program looks at the drive's state, letting events run, and the user's
// Stop given then keeps the request from going out after it.
TEST_F(FeedbackDrive, AStopDuringTheOffTestBeforeTheRequestEndsTheEstimation)
{
    // With P107 not read, P108's request is the first write.
    gParamSet->colParams().item(QString::number(obj(107)))->setFValueRead(false);
    frmFeedback *w = open();
    prompt->answerFurtherMsgBoxes(Mb::OK);
    during(0, GiveUserStop);
    const qsizetype at = mark();
    w->cmdStartPoleDetect->click();
    EXPECT_FALSE(trafficSince(at).contains(QStringLiteral("P108 := 1"))) << trafficSince(at).join(", ").toStdString();
    EXPECT_EQ(drive->signedParameter(108), 0);
    expectMarksReleased(w);
}

TEST_F(FeedbackDrive, ProgramEndingDuringTheWaitReadsNothing)
{
    session->given(107, 0);
    QPointer<frmFeedback> w = open();
    during(500, [] { gTerminating = true; });
    const qsizetype at = mark();
    w->cmdStartPoleDetect->click();
    gTerminating = false;
    EXPECT_EQ(trafficSince(at), QStringList({"P107 := 2", "P108 := 1"}));
    // The drive estimated: the angle it holds now is not known.
    EXPECT_TRUE(modParamSet::ShowsNotRead(w->rows->txtValue[0]));
    expectMarksReleased(w);
}

TEST_F(FeedbackDrive, ApplyWritesInTheWindowsOrderWithTheLineCountAsTheSoftwareKeepsIt)
{
    session->given(71, 2);
    session->given(107, 1);
    session->given(109, 4);
    ASSERT_EQ(gSwVersion, 3120);
    frmFeedback *w = open();
    w->rows->txtValue[0]->setText(QStringLiteral("-90"));
    w->rows->txtValue[1]->setText(QStringLiteral("12"));
    w->rows->txtValue[2]->setText(QStringLiteral("50.5"));
    w->txtEncRes->setText(QStringLiteral("92048"));
    qsizetype at = mark();
    w->cmdApply->click();
    EXPECT_EQ(trafficSince(at), QStringList({"P71 := 2", "P107 := 1", "P109 := 4", "P106 := -90", "P126 := 12",
                                             "P127 := 505", "P70 := 2048", "P69 := 9"}));
    EXPECT_TRUE(prompt->calls().isEmpty());

    // After a language change the P107 list holds no value and is not
    // written; older software takes the whole count in P70.
    useLanguage(2);
    w->lblVBLMTrigger_Change();
    gSwVersion = 3000;
    w->txtEncRes->setText(QStringLiteral("2500"));
    at = mark();
    w->cmdOK->click();
    EXPECT_EQ(trafficSince(at), QStringList({"P71 := 2", "P109 := 4", "P106 := -90", "P126 := 12", "P127 := 505",
                                             "P70 := 2500"}));
    EXPECT_TRUE(w->IsUnloaded());
    EXPECT_EQ(drive->signedParameter(107), 1);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// Whether the drive holds the line count in P70 alone or in P69 and P70
// comes with its software version: while P243 is not read the count is not
// known, and one typed is written in neither form.
TEST_F(FeedbackDrive, TheLineCountFollowsTheSoftwareVersionRead)
{
    addFault(QStringLiteral("nodata obj=0x20F3"));
    DriveSession::readParameter(243);
    frmFeedback *w = open();
    EXPECT_TRUE(modParamSet::ShowsNotRead(w->txtEncRes));

    drive->command(QStringLiteral("fault clear all"));
    DriveSession::readParameter(243);
    EXPECT_EQ(w->txtEncRes->text(), QString::number(drive->parameter(69) * 10000 + drive->parameter(70)));

    addFault(QStringLiteral("nodata obj=0x20F3"));
    DriveSession::readParameter(243);
    EXPECT_TRUE(modParamSet::ShowsNotRead(w->txtEncRes));
    w->txtEncRes->setText(QStringLiteral("2500"));
    prompt->answerMsgBox(Mb::OK);
    const qsizetype at = mark();
    w->cmdApply->click();
    EXPECT_TRUE(trafficSince(at).isEmpty()) << trafficSince(at).join(", ").toStdString();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.endsWith(QStringLiteral("the drive has not given the value of P243 (not read).")))
        << prompt->calls()[0].text.toStdString();
    EXPECT_EQ(w->txtEncRes->text(), QStringLiteral("2500"));
}

// The drive holds a resolver pole count that has no entry in its list (3
// of 2, 4, 6, 8): the list shows none, which nobody chose. Apply writes
// nothing for it (not 0, its empty text's number), and tells nothing.
TEST_F(FeedbackDrive, AListShowingNoEntryWritesNothing)
{
    session->given(109, 3);
    frmFeedback *w = open();
    ASSERT_EQ(w->rows->cmbFunction[2]->currentIndex(), -1);
    ASSERT_TRUE(w->rows->cmbFunction[2]->isEnabled());
    prompt->answerFurtherMsgBoxes(Mb::OK);
    const qsizetype at = mark();
    w->cmdApply->click();
    const QStringList written = trafficSince(at);
    EXPECT_TRUE(written.filter(QStringLiteral("P109")).isEmpty()) << written.join(", ").toStdString();
    EXPECT_EQ(written.size(), 7) << written.join(", ").toStdString();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->signedParameter(109), 3);
    expectMarksReleased(w);
}

} // namespace

