// The graph windows (ramps, PI controller, V/f curve, DC brake, analog
// input, test generator) against the virtual drive serving the sample
// parameter set 12: opened through the configuration dispatch, edited as a
// user does, applied.
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "ctrlcfg/windows/frmAccDec.h"
#include "ctrlcfg/windows/frmAnalogInpGrf.h"
#include "ctrlcfg/windows/frmDCBrake.h"
#include "ctrlcfg/windows/frmPI_Ctrl.h"
#include "ctrlcfg/windows/frmTestGenerator.h"
#include "ctrlcfg/windows/frmUfPerCurve.h"
#include "params/clsParamSet.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "platform/windows/SpinButton.h"
#include "services/globals.h"
#include "shell/modMain.h"

#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/SampleSetDriveTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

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

    ScriptedPromptInstaller prompt;
};

TEST_F(CtrlCfgDrive, VelocityRampsAreWrittenWithTheChosenReferenceSpeed)
{
    session->given(1, 500);
    session->given(2, 300);
    session->given(6, 1000);
    session->given(7, 1000);
    session->given(90, 50);
    modMain::Configure(obj(1));
    auto *w = window<frmAccDec>("frmAccDec");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Only the reference speed changes: the same times for 2000 rpm.
    type(w->txtRefSpeed, QStringLiteral("2000"));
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
    session->given(1, 500);
    session->given(2, 300);
    session->given(6, 1000);
    session->given(7, 1000);
    session->given(90, 0);
    modMain::Configure(obj(6));
    auto *w = window<frmAccDec>("frmAccDec");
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

} // namespace
