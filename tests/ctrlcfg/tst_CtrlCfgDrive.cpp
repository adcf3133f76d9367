// The graph windows (ramps, PI controller, V/f curve, DC brake, analog
// input, test generator) against the virtual drive serving the sample
// parameter set 12: opened through the configuration dispatch, edited as a
// user does, applied; a value the program does not know shown as not read
// and written by none of them until it is read.
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/modCANobjects.h"
#include "ctrlcfg/windows/frmAccDec.h"
#include "ctrlcfg/windows/frmAnalogInpGrf.h"
#include "ctrlcfg/windows/frmCfgPosSet.h"
#include "ctrlcfg/windows/frmCtrlInpSel.h"
#include "ctrlcfg/windows/frmDCBrake.h"
#include "ctrlcfg/windows/frmListAndVal.h"
#include "ctrlcfg/windows/frmPI_Ctrl.h"
#include "ctrlcfg/windows/frmTestGenerator.h"
#include "ctrlcfg/windows/frmUfPerCurve.h"
#include "params/clsParamSet.h"
#include "params/ParamWindows.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamRows.h"
#include "platform/windows/SpinButton.h"
#include "services/globals.h"
#include "shell/MainCommands.h"
#include "shell/modMain.h"
#include "shell/ProgramWindows.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int16_t obj(int par)
{
    return static_cast<int16_t>(0x2000 + par);
}

class CtrlCfgDrive : public SampleSetDriveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSession(DriveSession::SampleSet(38400)));
        modMain::GatherConfigWindows();
    }

    static int writesOf(int par)
    {
        int count = 0;
        for (const DriveLink::Request &r : DriveLink::requestsWithoutResends(drive->logText())) {
            if (r.object == obj(par) && !r.data.isEmpty())
                ++count;
        }
        return count;
    }

    template <class W>
    W *window(const char *name)
    {
        return static_cast<W *>(gConfigWindows.IfLoaded(QString::fromLatin1(name)));
    }
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void click(SpinButton *spin, bool up)
    {
        QTest::mouseClick(up ? spin->UpArrow() : spin->DownArrow(), Qt::LeftButton);
    }
    // What a box or list shows: its text, or the grey text it holds empty.
    static QString seen(const QWidget *control)
    {
        if (const auto *box = qobject_cast<const QLineEdit *>(control))
            return box->text().isEmpty() ? box->placeholderText() : box->text();
        const auto *list = qobject_cast<const QComboBox *>(control);
        return list->currentIndex() < 0 ? list->placeholderText() : list->currentText();
    }
    // Reads the parameter from the drive as any read of the program does.
    static bool read(int par)
    {
        int32_t value = 0;
        int16_t length = 0;
        return gRS232->ReadValue(obj(par), 0, value, length);
    }
    // The value of par is no longer the drive's, as after a write and
    // read-back that went unanswered: the set and its windows are told.
    static void lose(int par)
    {
        gParamSet->Param(obj(par))->setFValueRead(false);
        ParamWindows::instance().ParamValueLost(obj(par));
    }
    // The program's windows behind the parameter set, as the program
    // installs them, for one test: a lost value reaches the windows.
    struct ProgramWindowsInstalled {
        ProgramWindowsInstalled() { ProgramWindows::Install(); }
        ~ProgramWindowsInstalled()
        {
            ParamWindows::install(nullptr);
            CommWindows::install(nullptr);
        }
    };

    // The ramps window opened for par through the dispatch, on the velocity
    // ramps P1 = 5 s and P2 = 3 s for 1000 rpm (P6, P7) and the S-ramp P90
    // as the drive holds them.
    frmAccDec *openVelocityRamps(int par, int sRamp = 50)
    {
        const int given[][2] = {{1, 500}, {2, 300}, {6, 1000}, {7, 1000}, {90, sRamp}};
        for (const auto &value : given)
            session->given(value[0], value[1]);
        modMain::Configure(obj(par));
        return window<frmAccDec>("frmAccDec");
    }
    // The control of a window that shows a value, and its Apply button.
    struct Controls {
        QWidget *value;
        QPushButton *apply;
    };
    template <class W, class Value>
    static std::function<Controls(ConfigWindow *)> controlsOf(Value value)
    {
        return [value](ConfigWindow *window) {
            auto *w = static_cast<W *>(window);
            return Controls{value(w), w->cmdApply};
        };
    }

    // The window of P open as the user opens it, active, with typed typed
    // into its value control; none where it did not open.
    static Controls configureTyping(int open, const char *window,
                                    const std::function<Controls(ConfigWindow *)> &controls, const char *typed)
    {
        modMain::Configure(obj(open));
        ConfigWindow *w = gConfigWindows.IfLoaded(QString::fromLatin1(window));
        if (w == nullptr || !QTest::qWaitForWindowActive(w))
            return {nullptr, nullptr};
        const Controls c = controls(w);
        type(static_cast<QLineEdit *>(c.value), QString::fromLatin1(typed));
        return c;
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(CtrlCfgDrive, VelocityRampsAreWrittenWithTheChosenReferenceSpeed)
{
    const ProgramWindowsInstalled windows;
    frmAccDec *w = openVelocityRamps(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Only the reference speed changes: the same times for 2000 rpm, also
    // where the drive's values are read again meanwhile (the list's Update).
    type(w->txtRefSpeed, QStringLiteral("2000"));
    ASSERT_TRUE(gParamSet->UpLoad());
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("5.0000"));
    w->cmdApply->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->parameter(1), 500);
    EXPECT_EQ(drive->parameter(2), 300);
    EXPECT_EQ(drive->parameter(6), 2000);
    EXPECT_EQ(drive->parameter(7), 2000);
    EXPECT_EQ(drive->parameter(90), 50);

    // A shorter acceleration by its spin button, the S-ramp by its own; OK
    // writes and closes.
    click(w->spnTime[0], false);
    click(w->spnSRamp, true);
    w->cmdOK->click();
    EXPECT_EQ(drive->parameter(1), 480);
    EXPECT_EQ(drive->parameter(90), 52);
    EXPECT_TRUE(w->IsUnloaded());
}

TEST_F(CtrlCfgDrive, PositioningRampsFromTimesAndReferenceSpeed)
{
    session->given(603, 20);
    session->given(604, 40);
    const int before = writesOf(603);
    modMain::Configure(obj(604));
    auto *w = window<frmAccDec>("frmAccDec");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->txtTime[0]->text(), QStringLiteral("0.5000"));
    EXPECT_EQ(w->txtTime[1]->text(), QStringLiteral("0.2500"));
    w->cmdApply->click();
    EXPECT_EQ(writesOf(603), before + 1);
    EXPECT_EQ(drive->parameter(603), 20);
    EXPECT_EQ(drive->parameter(604), 40);

    // A typed time, taken by Apply although the box still has the focus.
    type(w->txtTime[0], QStringLiteral("0.25"));
    w->cmdApply->click();
    EXPECT_EQ(drive->parameter(603), 40);
    // Twice the reference speed, twice the value for the same time.
    type(w->txtRefSpeed, QStringLiteral("2000"));
    w->cmdApply->click();
    EXPECT_EQ(drive->parameter(603), 80);
    EXPECT_EQ(drive->parameter(604), 80);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(CtrlCfgDrive, ReferenceSpeedTheDriveRefusesKeepsTheWindowOpen)
{
    frmAccDec *w = openVelocityRamps(6, 0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    type(w->txtRefSpeed, QStringLiteral("9500"));   // above P6's limit of 9000
    prompt->answerMsgBox(Mb::OK);
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Failed to set P6 to 9500")));
    EXPECT_EQ(drive->parameter(6), 1000);
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_TRUE(w->Visible());
}

TEST_F(CtrlCfgDrive, ControllerGainsEditedOnTheGraph)
{
    session->given(75, 300);   // 3.00
    session->given(76, 5);     // 0.005
    modMain::Configure(obj(76));
    auto *w = window<frmPI_Ctrl>("frmPI_Ctrl");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configure Current Controller"));

    // Into the graph, Up on the P factor (step 0.1 in range 5), then the I
    // factor dragged to half its range.
    QTest::mouseClick(w->pic1, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::keyClick(w->pic1, Qt::Key_Up);
    QTest::keyClick(w->pic1, Qt::Key_Up);
    EXPECT_EQ(w->txtPI[0]->text(), QStringLiteral("3.20"));
    GraphPicture *pic = w->pic1;
    const float yPI = w->Graph().YPI();
    QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, pic->ToPixel(100, yPI).toPoint());
    const QPoint half = pic->ToPixel(100, w->Graph().YP() + 50).toPoint();
    QTest::mouseMove(pic, half);
    QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, half);
    EXPECT_EQ(w->txtPI[1]->text(), QStringLiteral("2.500"));
    w->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->parameter(75), 320);
    EXPECT_EQ(drive->parameter(76), 2500);
    EXPECT_TRUE(w->IsUnloaded());
}

TEST_F(CtrlCfgDrive, VfCurveEditedOnTheGraph)
{
    session->given(60, 400);
    session->given(61, 500);   // 50.0 Hz
    session->given(62, 20);    // 2.0 %
    session->given(63, 0);
    modMain::Configure(obj(62));
    auto *w = window<frmUfPerCurve>("frmUfPerCurve");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->focusWidget(), w->txtBoost);

    // The boost by keys, the corner past the end of its range, the voltage
    // by its spin button.
    QTest::mouseClick(w->pic1, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::keyClick(w->pic1, Qt::Key_Up);
    QTest::keyClick(w->pic1, Qt::Key_Up);
    QTest::keyClick(w->pic1, Qt::Key_Right);
    EXPECT_EQ(w->txtScale->text(), QStringLiteral("100"));
    click(w->spnVoltage, true);
    w->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->parameter(62), 22);
    EXPECT_EQ(drive->parameter(61), 510);
    EXPECT_EQ(drive->parameter(60), 410);
    EXPECT_EQ(drive->parameter(63), 0);
    EXPECT_TRUE(w->IsUnloaded());
}

TEST_F(CtrlCfgDrive, DCBrakePulseDraggedAndApplied)
{
    session->given(80, 20);    // 2.0 s
    session->given(81, 200);   // 20.0 %
    modMain::Configure(obj(80));
    auto *w = window<frmDCBrake>("frmDCBrake");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->focusWidget(), w->txtTime);
    GraphPicture *pic = w->pic1;
    const auto at = [pic](float x, float y) { return pic->ToPixel(x, y).toPoint(); };
    QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, at(1, 20));
    QTest::mouseMove(pic, at(1, 12.3f));
    QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, at(1, 12.3f));
    click(w->spnTime, true);
    w->cmdApply->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->parameter(81), 125);
    EXPECT_EQ(drive->parameter(80), 21);
    EXPECT_FALSE(w->IsUnloaded());
}

TEST_F(CtrlCfgDrive, AnalogInputRangeIsWrittenBeforeItsPair)
{
    session->given(30, 0);
    session->given(31, 3000);
    session->given(32, 0);
    modMain::Configure(obj(31));
    auto *w = window<frmAnalogInpGrf>("frmAnalogInpGrf");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->focusWidget(), w->txtValue[1]);
    w->cboAnaInpRange->setCurrentIndex(1);
    click(w->spnSpeed[1], true);
    click(w->spnSpeed[0], false);
    const qsizetype before = drive->mark();
    w->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->parameter(32), 1);
    EXPECT_EQ(drive->parameter(31), 3010);
    EXPECT_EQ(static_cast<int16_t>(drive->parameter(30)), -10);   // the drive answers 16 bits unsigned
    QList<int> written;
    for (const DriveLink::Request &r : DriveLink::requestsWithoutResends(drive->logText(), before)) {
        if (!r.data.isEmpty())
            written.append(r.object - 0x2000);
    }
    EXPECT_EQ(written, QList<int>({32, 30, 31}));
    EXPECT_TRUE(w->IsUnloaded());
}

TEST_F(CtrlCfgDrive, TestGeneratorFunctionAndSignalApplied)
{
    session->given(230, 0);
    session->given(231, 100);   // 1.00 s
    session->given(232, 0);
    session->given(233, 50);
    modMain::Configure(obj(230));
    auto *w = window<frmTestGenerator>("frmTestGenerator");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->focusWidget(), w->cmbFunction);
    w->cmbFunction->setCurrentIndex(1);
    click(w->spnAmplitude, true);
    type(w->txtOffset, QStringLiteral("20"));
    click(w->spnTime, true);
    w->cmdOK->click();
    EXPECT_TRUE(prompt->calls().isEmpty());
    EXPECT_EQ(drive->parameter(230), 1);
    EXPECT_EQ(drive->parameter(231), 110);
    EXPECT_EQ(drive->parameter(232), 20);
    EXPECT_EQ(drive->parameter(233), 60);
    EXPECT_TRUE(w->IsUnloaded());
}

// The ramps window's Apply writes P1 = 7.77 s, which the drive takes, but
// every answer about P1 is lost, the read-back's too. The window shows the
// acceleration time as not read and draws no ramp up, the deceleration
// time, taken, as the drive's; its next Apply, the drive meanwhile set to
// 6 s by its keypad, writes nothing of P1 nor its reference speed; opened
// again it still shows not read, and once the values are read again it
// shows the drive's time.
TEST_F(CtrlCfgDrive, ARampTimeWhoseWriteAndReadBackAreLostShowsNotReadUntilItIsRead)
{
    const ProgramWindowsInstalled windows;
    frmAccDec *w = openVelocityRamps(1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(seen(w->txtTime[0]), QStringLiteral("5.0000"));
    type(w->txtTime[0], QStringLiteral("7.77"));
    ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x2001")).startsWith(QStringLiteral("ok ")));
    prompt->answerMsgBox(Mb::OK);
    w->cmdApply->click();
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Failed to set P1 to 777")));
    ASSERT_EQ(drive->parameter(1), 777);
    ASSERT_FALSE(gParamSet->Param(obj(1))->fValueRead());
    EXPECT_EQ(seen(w->txtTime[0]), QStringLiteral("not read"));
    EXPECT_EQ(seen(w->txtTime[1]), QStringLiteral("3.00"));
    EXPECT_FALSE(w->Graph().HandleShown(AccDecGraph::AccHandle));

    drive->commandOk(QStringLiteral("keypad P1 600"));
    drive->mark();
    const int p1Writes = writesOf(1);
    const int p6Writes = writesOf(6);
    const int p2Writes = writesOf(2);
    w->cmdApply->click();
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(writesOf(1), p1Writes);
    EXPECT_EQ(writesOf(6), p6Writes);
    EXPECT_EQ(writesOf(2), p2Writes + 1);
    EXPECT_EQ(drive->parameter(1), 600);

    // As the control scheme's hot spot opens it: no read first.
    int32_t p1 = obj(1);
    ASSERT_TRUE(w->DoConfig(p1));
    EXPECT_EQ(seen(w->txtTime[0]), QStringLiteral("not read"));
    w->cmdApply->click();
    EXPECT_EQ(writesOf(1), p1Writes);
    EXPECT_EQ(drive->parameter(1), 600);

    // Read again with every other value, as the list's Update reads them.
    ASSERT_TRUE(gParamSet->UpLoad());
    EXPECT_EQ(seen(w->txtTime[0]), QStringLiteral("6.00"));
    EXPECT_TRUE(w->Graph().HandleShown(AccDecGraph::AccHandle));
    EXPECT_EQ(prompt->calls().size(), 1);
}

// The window's Apply writes the value the user typed, and every answer
// about it is lost, the read-back's too. While the drive is waited for, the
// user empties the box; left so, it shows the value as the program holds
// it: not read, not the value written, and the next Apply writes nothing of
// it.
TEST_F(CtrlCfgDrive, ABoxEmptiedWhileItsWriteIsLeftInDoubtShowsNotRead)
{
    const ProgramWindowsInstalled windows;
    const struct {
        const char *window;
        int open;
        int par;   // its answers dropped
        const char *typed;
        QList<int> unwritten;
        std::function<Controls(ConfigWindow *)> controls;
    } rows[] = {
        {"frmDCBrake", 80, 81, "12.5", {81}, controlsOf<frmDCBrake>([](frmDCBrake *w) { return w->txtAmplitude; })},
        {"frmAccDec", 1, 1, "7.77", {1, 6}, controlsOf<frmAccDec>([](frmAccDec *w) { return w->txtTime[0]; })},
    };
    for (const auto &[par, value] : {std::pair{1, 500}, {2, 300}, {6, 1000}, {7, 1000}, {90, 50}, {80, 20}, {81, 200}})
        session->given(par, value);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        const Controls c = configureTyping(row.open, row.window, row.controls, row.typed);
        ASSERT_NE(c.value, nullptr);
        auto *box = static_cast<QLineEdit *>(c.value);
        ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x%1").arg(obj(row.par), 4, 16, QLatin1Char('0')))
                        .startsWith(QStringLiteral("ok ")));
        prompt->answerMsgBox(Mb::OK);
        QTimer::singleShot(0, box, [box] {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        });
        c.apply->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        ASSERT_EQ(prompt->calls().size(), 1);
        prompt->forgetCalls();
        ASSERT_FALSE(gParamSet->Param(obj(row.par))->fValueRead());

        c.apply->setFocus();
        EXPECT_EQ(seen(box), QStringLiteral("not read"));
        QList<int> writes;
        for (int par : row.unwritten)
            writes.append(writesOf(par));
        c.apply->click();
        for (qsizetype i = 0; i < row.unwritten.size(); ++i)
            EXPECT_EQ(writesOf(row.unwritten[i]), writes[i]) << "P" << row.unwritten[i];
        EXPECT_TRUE(prompt->calls().isEmpty());
        ASSERT_TRUE(read(row.par));
        gConfigWindows.Unload(QString::fromLatin1(row.window));
    }
}

// The S-ramp and the V/f curve's voltage keep their values beside their
// boxes, and their spin buttons step from those. A value read while the
// window is open (the drive's keypad changed it) is the one a step starts
// from, and Apply writes the step from it.
TEST_F(CtrlCfgDrive, ASpinButtonStepsFromTheValueReadLast)
{
    const struct {
        const char *window;
        int open;
        int par;
        int read;
        std::function<QLineEdit *(ConfigWindow *)> box;
        std::function<SpinButton *(ConfigWindow *)> spin;
        std::function<QPushButton *(ConfigWindow *)> apply;
        const char *stepped;
        int written;
    } rows[] = {
        {"frmAccDec", 1, 90, 100, [](ConfigWindow *w) { return static_cast<frmAccDec *>(w)->txtSRamp; },
         [](ConfigWindow *w) { return static_cast<frmAccDec *>(w)->spnSRamp; },
         [](ConfigWindow *w) { return static_cast<frmAccDec *>(w)->cmdApply; }, "0.105", 105},
        {"frmUfPerCurve", 61, 60, 300, [](ConfigWindow *w) { return static_cast<frmUfPerCurve *>(w)->txtVoltage; },
         [](ConfigWindow *w) { return static_cast<frmUfPerCurve *>(w)->spnVoltage; },
         [](ConfigWindow *w) { return static_cast<frmUfPerCurve *>(w)->cmdApply; }, "310", 310},
    };
    for (const auto &[par, value] : {std::pair{1, 500}, {2, 300}, {6, 1000}, {7, 1000}, {90, 50}, {60, 400},
                                     {61, 500}, {62, 20}, {63, 0}})
        session->given(par, value);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        modMain::Configure(obj(row.open));
        ConfigWindow *w = gConfigWindows.IfLoaded(QString::fromLatin1(row.window));
        ASSERT_NE(w, nullptr);
        drive->setParameter(row.par, row.read);
        ASSERT_TRUE(read(row.par));
        click(row.spin(w), true);
        EXPECT_EQ(row.box(w)->text(), QString::fromLatin1(row.stepped));
        row.apply(w)->click();
        EXPECT_EQ(drive->parameter(row.par), row.written);
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The S-ramp and the V/f voltage, left with a text that is no number, show
// again what they showed and as it was: a value the window filled follows
// what the program reads (the drive's keypad changed it), also while the
// user's text was in the box, and Apply writes that; "not read" stays not
// read, and Apply writes nothing of it.
TEST_F(CtrlCfgDrive, ABoxLeftWithoutANumberShowsItsValueAsItWas)
{
    const ProgramWindowsInstalled windows;
    const struct {
        const char *window;
        int open;
        int par;
        int keypad;
        std::function<Controls(ConfigWindow *)> controls;
        const char *shown;   // the keypad's value, read
        int typing;          // the keypad's value read while the user types
        const char *shownTyping;
    } rows[] = {
        {"frmAccDec", 1, 90, 80, controlsOf<frmAccDec>([](frmAccDec *w) { return w->txtSRamp; }), "0.080", 70,
         "0.070"},
        {"frmUfPerCurve", 61, 60, 300, controlsOf<frmUfPerCurve>([](frmUfPerCurve *w) { return w->txtVoltage; }),
         "300", 320, "320"},
    };
    for (int par : {1, 2, 6, 7, 90, 60, 61, 62, 63})
        ASSERT_TRUE(read(par));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        ConfigWindow *w = gConfigWindows.Item(QString::fromLatin1(row.window));
        int32_t open = obj(row.open);
        ASSERT_TRUE(w->DoConfig(open));
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const Controls c = row.controls(w);
        auto *box = static_cast<QLineEdit *>(c.value);
        const QString filled = box->text();
        type(box, QString());
        QTest::keyClick(box, Qt::Key_Backspace);
        c.apply->setFocus();
        EXPECT_EQ(box->text(), filled);
        drive->commandOk(QStringLiteral("keypad P%1 %2").arg(row.par).arg(row.keypad));
        ASSERT_TRUE(read(row.par));
        EXPECT_EQ(box->text(), QString::fromLatin1(row.shown));
        c.apply->click();
        EXPECT_EQ(drive->parameter(row.par), row.keypad);

        type(box, QStringLiteral("x"));
        drive->commandOk(QStringLiteral("keypad P%1 %2").arg(row.par).arg(row.typing));
        ASSERT_TRUE(read(row.par));
        c.apply->setFocus();
        EXPECT_EQ(box->text(), QString::fromLatin1(row.shownTyping));
        c.apply->click();
        EXPECT_EQ(drive->parameter(row.par), row.typing);

        lose(row.par);
        type(box, QStringLiteral("x"));
        c.apply->setFocus();
        EXPECT_EQ(seen(box), QStringLiteral("not read"));
        const int writes = writesOf(row.par);
        c.apply->click();
        EXPECT_EQ(writesOf(row.par), writes);
        gConfigWindows.Unload(QString::fromLatin1(row.window));
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// Each graph window opened on a value the program does not know shows it as
// not read, also where it is a quantity made of it (a ramp time of its
// reference speed); the focus passing through every box of the window types
// nothing; its Apply writes nothing of it, the drive meanwhile set otherwise
// by its keypad, and writes the window's other values. Read, the value
// shows; lost again while the window is open, it shows as not read again.
TEST_F(CtrlCfgDrive, AGraphWindowShowsAValueNotReadAsSuchAndWritesNothingOfIt)
{
    const ProgramWindowsInstalled windows;
    const struct {
        const char *window;
        int open;
        int par;          // not read
        int before;       // the drive's value, and its keypad's
        int keypad;
        QList<int> unwritten;
        QList<int> written;
        std::function<Controls(ConfigWindow *)> controls;
        const char *shown;   // once read
    } rows[] = {
        {"frmAccDec", 1, 6, 1000, 2000, {6, 1}, {2, 7, 90},
         controlsOf<frmAccDec>([](frmAccDec *w) { return w->txtTime[0]; }), "2.50"},
        {"frmAccDec", 1, 90, 50, 80, {90}, {1, 2, 6, 7},
         controlsOf<frmAccDec>([](frmAccDec *w) { return w->txtSRamp; }), "0.080"},
        {"frmAccDec", 604, 603, 20, 30, {603}, {604},
         controlsOf<frmAccDec>([](frmAccDec *w) { return w->txtTime[0]; }), "0.33"},
        {"frmPI_Ctrl", 72, 73, 50, 120, {73}, {72},
         controlsOf<frmPI_Ctrl>([](frmPI_Ctrl *w) { return w->txtPI[1]; }), "1.20"},
        {"frmUfPerCurve", 61, 60, 400, 300, {60}, {61, 62, 63},
         controlsOf<frmUfPerCurve>([](frmUfPerCurve *w) { return w->txtVoltage; }), "300"},
        {"frmDCBrake", 80, 81, 200, 150, {81}, {80},
         controlsOf<frmDCBrake>([](frmDCBrake *w) { return w->txtAmplitude; }), "15.0"},
        {"frmAnalogInpGrf", 31, 32, 0, 2, {32}, {30, 31},
         controlsOf<frmAnalogInpGrf>([](frmAnalogInpGrf *w) { return w->cboAnaInpRange; }), "2 = -10 to +10 V"},
        {"frmTestGenerator", 231, 230, 1, 3, {230}, {231, 232, 233},
         controlsOf<frmTestGenerator>([](frmTestGenerator *w) { return w->cmbFunction; }), "3 = Triangle"},
        {"frmTestGenerator", 231, 232, 0, 20, {232}, {230, 231, 233},
         controlsOf<frmTestGenerator>([](frmTestGenerator *w) { return w->txtOffset; }), "20"},
    };
    // Every other value of the windows as the drive holds it.
    for (int par : {1, 2, 6, 7, 90, 603, 604, 60, 61, 62, 63, 72, 73, 80, 81, 30, 31, 32, 230, 231, 232, 233})
        ASSERT_TRUE(read(par));
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.window) + ", P" + std::to_string(row.par));
        session->given(row.par, row.before);
        lose(row.par);
        ConfigWindow *w = gConfigWindows.Item(QString::fromLatin1(row.window));
        // As the control scheme and the configuration chooser open it: no read first.
        int32_t open = obj(row.open);
        ASSERT_TRUE(w->DoConfig(open));
        const Controls c = row.controls(w);
        EXPECT_EQ(seen(c.value), QStringLiteral("not read"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
            if (box->focusPolicy() != Qt::NoFocus)
                box->setFocus();
        }
        c.apply->setFocus();
        EXPECT_EQ(seen(c.value), QStringLiteral("not read"));

        drive->commandOk(QStringLiteral("keypad P%1 %2").arg(row.par).arg(row.keypad));
        QList<int> writes, otherWrites;
        for (int par : row.unwritten)
            writes.append(writesOf(par));
        for (int par : row.written)
            otherWrites.append(writesOf(par));
        c.apply->click();
        EXPECT_TRUE(prompt->calls().isEmpty());
        for (qsizetype i = 0; i < row.unwritten.size(); ++i)
            EXPECT_EQ(writesOf(row.unwritten[i]), writes[i]) << "P" << row.unwritten[i];
        for (qsizetype i = 0; i < row.written.size(); ++i)
            EXPECT_EQ(writesOf(row.written[i]), otherWrites[i] + 1) << "P" << row.written[i];
        EXPECT_EQ(drive->parameter(row.par), row.keypad);

        ASSERT_TRUE(read(row.par));
        EXPECT_EQ(seen(c.value), QString::fromUtf8(row.shown));
        lose(row.par);
        EXPECT_EQ(seen(c.value), QStringLiteral("not read"));
        ASSERT_TRUE(read(row.par));
        gConfigWindows.Unload(QString::fromLatin1(row.window));
    }
}

// The value the user typed is refused by the drive: it was never the
// drive's, and stays the user's. A loss of the parameter afterwards (a
// keypad change fetched without data bytes) is no loss of that write's and
// leaves it, as it leaves a box of a window without a graph; the next Apply
// writes it.
TEST_F(CtrlCfgDrive, AValueWhoseWriteTheDriveRefusedStaysTheUsersThroughALaterLoss)
{
    const ProgramWindowsInstalled windows;
    const struct {
        const char *window;
        int open;
        int par;
        const char *typed;
        int written;
        std::function<Controls(ConfigWindow *)> controls;
    } rows[] = {
        {"frmDCBrake", 80, 81, "12.5", 125, controlsOf<frmDCBrake>([](frmDCBrake *w) { return w->txtAmplitude; })},
        {"frmTestGenerator", 231, 232, "20", 20,
         controlsOf<frmTestGenerator>([](frmTestGenerator *w) { return w->txtOffset; })},
        {"frmListAndVal", 56, 56, "7", 70,
         controlsOf<frmListAndVal>([](frmListAndVal *w) { return w->rows->txtValue[0]; })},
    };
    ASSERT_TRUE(gParamSet->UpLoad());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        const Controls c = configureTyping(row.open, row.window, row.controls, row.typed);
        ASSERT_NE(c.value, nullptr);
        auto *box = static_cast<QLineEdit *>(c.value);
        const QString refused = QStringLiteral("fault add abort obj=0x%1 code=0x06090030");
        ASSERT_TRUE(
            drive->command(refused.arg(obj(row.par), 4, 16, QLatin1Char('0'))).startsWith(QStringLiteral("ok ")));
        prompt->answerMsgBox(Mb::OK);
        c.apply->click();
        drive->commandOk(QStringLiteral("fault clear all"));
        EXPECT_EQ(prompt->calls().size(), 1);
        prompt->forgetCalls();
        EXPECT_EQ(seen(box), QString::fromLatin1(row.typed));

        lose(row.par);
        EXPECT_EQ(seen(box), QString::fromLatin1(row.typed));
        c.apply->click();
        EXPECT_EQ(drive->parameter(row.par), row.written);
        EXPECT_TRUE(prompt->calls().isEmpty());
        ASSERT_TRUE(read(row.par));
        gConfigWindows.Unload(QString::fromLatin1(row.window));
    }
}

// Actions > Cancel while the DC brake's Apply waits for the drive's answer
// to the amplitude: the duration goes out no more. The amplitude, left in
// doubt, shows not read; the duration typed, never sent, stays the user's
// also through a loss of its value afterwards, and the next Apply writes it
// and nothing of the amplitude.
TEST_F(CtrlCfgDrive, ADurationACancelKeptFromTheDriveStaysTheUsers)
{
    const ProgramWindowsInstalled windows;
    session->given(80, 20);    // 2.0 s
    session->given(81, 200);   // 20.0 %
    modMain::Configure(obj(80));
    auto *w = window<frmDCBrake>("frmDCBrake");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    type(w->txtAmplitude, QStringLiteral("12.5"));
    type(w->txtTime, QStringLiteral("3.5"));
    const int durationWrites = writesOf(80);
    ASSERT_TRUE(drive->command(QStringLiteral("fault add drop obj=0x2051")).startsWith(QStringLiteral("ok ")));
    const qsizetype from = drive->mark();
    bool cancelled = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<DriveLink::Request> sent = DriveLink::requests(drive->logText().mid(from));
        if (cancelled || std::none_of(sent.begin(), sent.end(), [](const DriveLink::Request &r) {
                return r.object == obj(81) && !r.data.isEmpty();
            }))
            return;
        cancelled = true;
        MainCommands::mnuACancel_Click();
    });
    user.start(5);
    w->cmdApply->click();
    user.stop();
    drive->commandOk(QStringLiteral("fault clear all"));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(writesOf(80), durationWrites);
    EXPECT_EQ(drive->parameter(80), 20);
    EXPECT_EQ(seen(w->txtAmplitude), QStringLiteral("not read"));
    EXPECT_EQ(seen(w->txtTime), QStringLiteral("3.5"));

    lose(80);
    EXPECT_EQ(seen(w->txtTime), QStringLiteral("3.5"));
    const int amplitudeWrites = writesOf(81);
    w->cmdApply->click();
    EXPECT_EQ(drive->parameter(80), 35);
    EXPECT_EQ(writesOf(81), amplitudeWrites);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A window's OK and Cancel buttons.
template <class W>
std::pair<QPushButton *, QPushButton *> okAndCancel(ConfigWindow *w)
{
    return {static_cast<W *>(w)->cmdOK, static_cast<W *>(w)->cmdCancel};
}

// The user closes a window while its OK still writes the drive: the window
// goes, the writes under way go on, and nothing of the window is touched
// afterwards.
TEST_F(CtrlCfgDrive, AWindowClosedWhileItsOKWritesIsLeftAlone)
{
    const struct {
        const char *window;
        int open;
        std::pair<QPushButton *, QPushButton *> (*buttons)(ConfigWindow *);
    } rows[] = {
        {"frmAccDec", 1, &okAndCancel<frmAccDec>},
        {"frmPI_Ctrl", 72, &okAndCancel<frmPI_Ctrl>},
        {"frmUfPerCurve", 61, &okAndCancel<frmUfPerCurve>},
        {"frmDCBrake", 80, &okAndCancel<frmDCBrake>},
        {"frmAnalogInpGrf", 31, &okAndCancel<frmAnalogInpGrf>},
        {"frmTestGenerator", 231, &okAndCancel<frmTestGenerator>},
        {"frmCtrlInpSel", 42, &okAndCancel<frmCtrlInpSel>},
        {"frmListAndVal", 56, &okAndCancel<frmListAndVal>},
        {"frmCfgPosSet", 700, &okAndCancel<frmCfgPosSet>},
    };
    ASSERT_TRUE(gParamSet->UpLoad());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.window);
        modMain::Configure(obj(row.open));
        QPointer<ConfigWindow> w = gConfigWindows.IfLoaded(QString::fromLatin1(row.window));
        ASSERT_FALSE(w.isNull());
        const auto [ok, cancel] = row.buttons(w);
        QTimer::singleShot(0, cancel, [button = cancel] { button->click(); });
        const qsizetype at = drive->mark();
        ok->click();
        runDeletions();
        EXPECT_TRUE(w.isNull());
        EXPECT_FALSE(DriveLink::parameterTraffic(DriveLink::requestsWithoutResends(drive->logText(), at), false)
                         .isEmpty());
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
}

} // namespace
