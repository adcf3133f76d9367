// The motor configuration windows without a drive, on the sample parameter
// set 12: what they show, a value not read included, how they follow their
// controls, and what they refuse before anything would be written.
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "motorcfg/windows/frmBHCurve.h"
#include "motorcfg/windows/frmCatalogMotorValues.h"
#include "motorcfg/windows/frmFeedback.h"
#include "motorcfg/windows/frmMaximums.h"
#include "motorcfg/windows/frmMotorProtection.h"
#include "motorcfg/windows/frmMotorType.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "params/windows/ParamRows.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/WindowHelpers.h"
#include "shell/modMain.h"

#include "support/ConfigWindowTest.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include "ChartPixels.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

void pressEnter(QWidget *box)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
}

// What a box shows: its text, or the grey text an empty box holds.
QString seen(const QLineEdit *box)
{
    return box->text().isEmpty() ? box->placeholderText() : box->text();
}

// What a group of options shows: "not read" in grey, the value of the
// option chosen, or "none".
QString chosen(const QVector<QRadioButton *> &options, const QLabel *notRead)
{
    if (!notRead->isHidden()) {
        const bool grey = notRead->foregroundRole() == QPalette::PlaceholderText;
        return grey && !modDUtil::AnyOptionSelected(options) ? notRead->text() : QStringLiteral("shown wrongly");
    }
    for (int i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return QString::number(i);
    }
    return QStringLiteral("none");
}

const QString PoleMessage = QStringLiteral(
    "Number of poles can't be less than 1!\r\nPlease check settings of rated speed and frequency !");
const QString SelectOption = QStringLiteral("Please select an option in each group first.");

class MotorWindows : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        ASSERT_TRUE(loadSampleSet(12));
        modCANobjects::InitCANObjects();
        setStatusWord(0x0031);   // ready to switch on: OFF
        modMain::GatherConfigWindows();
    }

    static void setStatusWord(int32_t value)
    {
        clsObjTag &status = gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword));
        status.iValue = value;
        status.fKnown = true;
    }
    static frmMaximums *limits() { return window<frmMaximums>("frmMaximums"); }
    static frmBHCurve *curve() { return window<frmBHCurve>("frmBHCurve"); }
    static frmMotorProtection *protection() { return window<frmMotorProtection>("frmMotorProtection"); }
    static frmMotorType *motor() { return window<frmMotorType>("frmMotorType"); }
};

TEST_F(MotorWindows, LimitsShowTheirSixRowsAndFocusTheRequestedOne)
{
    setValue(74, 1234);
    setValue(221, 500);
    ASSERT_TRUE(open<frmMaximums>("frmMaximums", obj(74)));
    frmMaximums *w = limits();
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Limits"));
    const char *names[] = {"Minimum Speed", "Maximum Speed", "Overspeed Limit", "Peak Current", "Torque Limit",
                           "Maximum Output Frequency"};
    const char *units[] = {" rpm", " rpm", " rpm", " %", " %", " Hz"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->lblParamName[i]->text(), QString::fromLatin1(names[i]));
        EXPECT_EQ(w->lblUnit[i]->text(), QString::fromLatin1(units[i]));
        EXPECT_EQ(w->txtValue[i]->toolTip(), QStringLiteral("P%1").arg(frmMaximums::RowParams[i]));
    }
    EXPECT_EQ(w->txtValue[4]->text(), QStringLiteral("123.4"));
    EXPECT_EQ(w->txtValue[5]->text(), QStringLiteral("50.0"));
    EXPECT_EQ(w->focusWidget(), w->txtValue[4]);

    // A language change sets the load texts again.
    useLanguage(2);
    w->lblVBLMTrigger_Change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Grenzwerte"));
    EXPECT_EQ(w->lblUnit[0]->text(), QStringLiteral("Einheit"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(MotorWindows, LeavingALimitCutsItToTheParametersRange)
{
    ASSERT_TRUE(open<frmMaximums>("frmMaximums", -1));
    frmMaximums *w = limits();
    const struct {
        int row;
        const char *typed;
        const char *shown;
    } cases[] = {
        {1, "9500", "9000"},       // P5 up to 9000 rpm
        {1, "-5", "0"},
        {1, "2999.7", "2999.7"},   // within the range: as typed
        {4, "400", "300.0"},       // P74 in the parameter's one decimal
        {4, "12.34", "12.34"},
        {1, "abc", "abc"},         // no number: kept for Apply to report
        {1, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        w->txtValue[c.row]->setText(QString::fromLatin1(c.typed));
        leave(w->txtValue[c.row]);
        EXPECT_EQ(w->txtValue[c.row]->text(), QString::fromLatin1(c.shown));
    }
    EXPECT_TRUE(prompt->calls().isEmpty());

    // Apply reports the box that holds no number; Cancel ends the apply.
    prompt->answerMsgBox(Mb::Cancel);
    w->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (13) in Module AddApplObjFromRealInput:")));
    EXPECT_TRUE(prompt->calls()[0].text.endsWith(QStringLiteral("(Press OK to Ignore)")));
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(applyGuardFree());
}

// A value the window filled is the drive's: leaving its box cuts nothing,
// even beyond the description's range, so it stays the drive's value that
// follows what the program reads.
TEST_F(MotorWindows, LeavingAFilledLimitCutsNothing)
{
    clsParamTag &p5 = *gParamSet->Param(obj(5));
    p5.setIValue(9500);
    p5.setFValueRead(true);
    ASSERT_TRUE(open<frmMaximums>("frmMaximums", -1));
    QLineEdit *box = limits()->txtValue[1];
    ASSERT_EQ(box->text(), QStringLiteral("9500"));
    leave(box);
    EXPECT_EQ(box->text(), QStringLiteral("9500"));
    EXPECT_FALSE(modParamSet::Chosen(box));
}

TEST_F(MotorWindows, BHCurveShowsTheCachedValuesAndTheirCurve)
{
    setValue(114, 50);
    setValue(115, 3);
    setValue(116, 100);
    ASSERT_TRUE(open<frmBHCurve>("frmBHCurve", obj(115)));
    frmBHCurve *w = curve();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("B-H Curve"));
    EXPECT_EQ(w->txtMotParam(8)->text(), QStringLiteral("0.50"));
    EXPECT_EQ(w->txtMotParam(9)->text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtMotParam(10)->text(), QStringLiteral("1.00"));
    EXPECT_EQ(w->lblMagP1->text(), QStringLiteral("B-H Curve Linear Share"));
    EXPECT_EQ(w->lblMagP3->text(), QStringLiteral("B-H Curve Range End"));
    EXPECT_EQ(w->focusWidget(), w->txtMotParam(9));
    EXPECT_GT(redPixels(*w->picChara), 100);
    EXPECT_THROW(w->txtMotParam(7), RuntimeError);

    // A box without a number keeps its text and the curve stays as it was.
    const QImage drawn = w->picChara->Image();
    w->txtMotParam(8)->setText(QStringLiteral("half"));
    leave(w->txtMotParam(8));
    EXPECT_EQ(w->txtMotParam(8)->text(), QStringLiteral("half"));
    EXPECT_EQ(w->picChara->Image(), drawn);
    EXPECT_TRUE(prompt->calls().isEmpty());
    // While one box holds no number, another box's change leaves only the axes.
    w->txtMotParam(9)->setText(QStringLiteral("5"));
    leave(w->txtMotParam(9));
    EXPECT_EQ(redPixels(*w->picChara), 0);

    // Enter limits the value as leaving the box does, and draws again.
    w->txtMotParam(8)->setText(QStringLiteral("0.3"));
    w->txtMotParam(9)->setText(QStringLiteral("40"));
    pressEnter(w->txtMotParam(9));
    EXPECT_EQ(w->txtMotParam(9)->text(), QStringLiteral("15"));
    EXPECT_GT(redPixels(*w->picChara), 100);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(MotorWindows, BHDefaultValuesComeFromTheDescription)
{
    ASSERT_TRUE(open<frmBHCurve>("frmBHCurve", -1));
    frmBHCurve *w = curve();
    w->txtMotParam(8)->setText(QStringLiteral("0.9"));
    w->txtMotParam(9)->setText(QStringLiteral("x"));
    w->txtMotParam(10)->setText(QStringLiteral("2"));
    w->cmdDefault->click();
    EXPECT_EQ(w->txtMotParam(8)->text(), QStringLiteral("0.60"));
    EXPECT_EQ(w->txtMotParam(9)->text(), QStringLiteral("7"));
    EXPECT_EQ(w->txtMotParam(10)->text(), QStringLiteral("1.30"));
    EXPECT_GT(redPixels(*w->picChara), 100);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(MotorWindows, ProtectionSelectsTheCachedOptionsAndDrawsBothCharts)
{
    setValue(120, 2);
    setValue(121, 5);
    ASSERT_TRUE(open<frmMotorProtection>("frmMotorProtection", obj(121)));
    frmMotorProtection *w = protection();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("I2T Motor Protection"));
    EXPECT_TRUE(w->optProtection[2]->isChecked());
    EXPECT_TRUE(w->optClass[5]->isChecked());
    EXPECT_EQ(w->optProtection[1]->text(), QStringLiteral("1 = Self-ventilated Motor"));
    EXPECT_EQ(w->optClass[7]->text(), QStringLiteral("7 = Class 40"));
    EXPECT_EQ(w->focusWidget(), w->optClass[0]);
    EXPECT_GT(redPixels(*w->picTimes), 50);
    EXPECT_GT(redPixels(*w->picCooling), 50);

    // Opened again with the same values, the options do not change and the
    // charts are drawn all the same.
    w->picTimes->Cls();
    w->picCooling->Cls();
    ASSERT_TRUE(open<frmMotorProtection>("frmMotorProtection", -1));
    EXPECT_GT(redPixels(*w->picTimes), 50);
    EXPECT_GT(redPixels(*w->picCooling), 50);
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(MotorWindows, ProtectionChartsFollowTheOptions)
{
    setValue(120, 1);
    setValue(121, 0);
    ASSERT_TRUE(open<frmMotorProtection>("frmMotorProtection", -1));
    frmMotorProtection *w = protection();
    QImage times = w->picTimes->Image();
    QImage cooling = w->picCooling->Image();

    // From self- to forced-ventilated: only the cooling curve changes.
    w->optProtection[2]->click();
    EXPECT_EQ(w->picTimes->Image(), times);
    EXPECT_NE(w->picCooling->Image(), cooling);
    // Off: both curves turn grey.
    w->optProtection[0]->click();
    EXPECT_EQ(redPixels(*w->picTimes), 0);
    EXPECT_EQ(redPixels(*w->picCooling), 0);
    // A class redraws the trip chart only.
    times = w->picTimes->Image();
    cooling = w->picCooling->Image();
    w->optClass[7]->click();
    EXPECT_NE(w->picTimes->Image(), times);
    EXPECT_EQ(w->picCooling->Image(), cooling);
}

TEST_F(MotorWindows, ProtectionValueWithoutItsOptionIsReportedAndNotWritten)
{
    setValue(120, 3);
    setValue(121, 8);
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    ASSERT_TRUE(open<frmMotorProtection>("frmMotorProtection", -1));
    frmMotorProtection *w = protection();
    ASSERT_EQ(prompt->calls().size(), 2);
    for (const ScriptedPrompt::Call &call : prompt->calls())
        EXPECT_TRUE(call.text.startsWith(QStringLiteral("Error (9) in Module DoConfig:")));
    EXPECT_TRUE(w->Visible());
    for (QRadioButton *option : w->optProtection + w->optClass)
        EXPECT_FALSE(option->isChecked());

    // Nothing the user did not choose is written: the protection would be
    // switched off.
    prompt->answerMsgBox(Mb::OK);
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[2].text, SelectOption);
    EXPECT_EQ(prompt->calls()[2].buttons, Mb::OKOnly);
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_TRUE(applyGuardFree());

    // Cancel in the report: the window declines.
    w->Unload();
    runDeletions();
    prompt->answerMsgBox(Mb::Cancel);
    EXPECT_FALSE(open<frmMotorProtection>("frmMotorProtection", -1));
    EXPECT_FALSE(protection()->Visible());
    EXPECT_FALSE(modWinUtil::ConfigBusy());
}

TEST_F(MotorWindows, MotorTypeShowsTheRatedValuesAndTheCircuitOfItsType)
{
    setValue(105, 0);
    setValue(100, 50);
    setValue(101, 1420);
    setValue(110, 20);
    ASSERT_TRUE(open<frmMotorType>("frmMotorType", obj(112)));
    frmMotorType *w = motor();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Motor Parameters"));
    EXPECT_EQ(w->fraNominalMotor->title(), QStringLiteral("Rated Values"));
    EXPECT_EQ(w->lblFrequency->text(), QStringLiteral("Motor Rated Frequency"));
    EXPECT_EQ(w->lblSpeed->text(), QStringLiteral("Motor Rated Speed"));
    EXPECT_EQ(w->txtMotParam(0)->text(), QStringLiteral("50"));
    EXPECT_EQ(w->txtMotParam(1)->text(), QStringLiteral("1420"));
    EXPECT_EQ(w->txtMotParam(6)->text(), QStringLiteral("2.0"));
    EXPECT_EQ(w->txtMotParam(6)->toolTip(), QStringLiteral("P110"));
    EXPECT_EQ(w->focusWidget(), w->txtMotParam(5));
    EXPECT_TRUE(w->optMotorType[0]->isChecked());
    const qint64 inductionPicture = w->picEquCir->pixmap().cacheKey();

    // The synchronous motor has no magnetizing branch and no rotor resistance.
    w->optMotorType[1]->click();
    for (QWidget *control : {static_cast<QWidget *>(w->txtMotParam(6)), static_cast<QWidget *>(w->txtMotParam(7)),
                             static_cast<QWidget *>(w->lblUnitI0), static_cast<QWidget *>(w->lblUnitRr)})
        EXPECT_TRUE(control->isHidden());
    EXPECT_FALSE(w->txtMotParam(4)->isHidden());
    EXPECT_FALSE(w->cmdShowBH->isEnabled());
    EXPECT_NE(w->picEquCir->pixmap().cacheKey(), inductionPicture);
    w->optMotorType[0]->click();
    EXPECT_FALSE(w->txtMotParam(7)->isHidden());
    EXPECT_TRUE(w->cmdShowBH->isEnabled());

    // The two buttons open the windows of the B-H curve and the protection.
    w->cmdShowBH->click();
    EXPECT_TRUE(curve()->Visible());
    w->cmdShowMotProt->click();
    EXPECT_TRUE(protection()->Visible());
    EXPECT_TRUE(prompt->calls().isEmpty());

    // Captions fall back to the fixed words on a language change.
    useLanguage(2);
    w->lblVBLMTrigger_Change();
    EXPECT_EQ(w->fraNominalMotor->title(), QStringLiteral("Nenndaten"));
    EXPECT_EQ(w->lblFrequency->text(), QStringLiteral("Frequenz"));
}

TEST_F(MotorWindows, PoleCheckRefusesLessThanOnePolePair)
{
    setValue(105, 0);
    setValue(23, 0);
    const struct {
        const char *frequency;
        const char *speed;
        bool passes;
    } cases[] = {
        {"50", "3000", true},
        {"50", "3001", false},
        {"49.5", "3000", true},    // rounded to 50
        {"50.5", "3001", false},   // rounded to 50 as well
        {"10", "601", false},
        {"600", "30000", true},    // above 546 Hz the product needs 32 bits
    };
    ASSERT_TRUE(open<frmMotorType>("frmMotorType", -1));
    frmMotorType *w = motor();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz, " << c.speed << " rpm");
        w->txtMotParam(0)->setText(QString::fromLatin1(c.frequency));
        w->txtMotParam(1)->setText(QString::fromLatin1(c.speed));
        w->txtMotParam(0)->setFocus();
        const qsizetype before = prompt->calls().size();
        // Without a drive a check that passes ends in the writes' report.
        prompt->answerMsgBox(Mb::OK);
        w->cmdApply->click();
        ASSERT_EQ(prompt->calls().size(), before + 1);
        const ScriptedPrompt::Call &call = prompt->calls().last();
        if (c.passes) {
            EXPECT_TRUE(call.text.startsWith(QStringLiteral("Error (424) in Module DoApply:"))) << call.text.toStdString();
        } else {
            EXPECT_EQ(call.text, PoleMessage);
            EXPECT_EQ(call.buttons, Mb::OKOnly);
            EXPECT_EQ(w->focusWidget(), w->txtMotParam(1));
        }
        EXPECT_TRUE(applyGuardFree());
    }

    // A speed that does not fit 16 bits is reported as the apply's error.
    w->txtMotParam(0)->setText(QStringLiteral("50"));
    w->txtMotParam(1)->setText(QStringLiteral("40000"));
    prompt->answerMsgBox(Mb::OK);
    w->cmdApply->click();
    EXPECT_TRUE(prompt->calls().last().text.startsWith(QStringLiteral("Error (6) in Module Apply:")));
}

// A running drive is asked to be stopped only for values that passed every
// check; the question's Yes overwrites the drive's motor data, so No
// (Cancel) is its default, and Cancel writes nothing nor marks an encoder.
TEST_F(MotorWindows, OffStateQuestionComesAfterTheChecksAndCancelWritesNothing)
{
    setValue(105, 1);
    ASSERT_TRUE(open<frmMotorType>("frmMotorType", -1));
    frmMotorType *w = motor();
    setStatusWord(0x0037);   // operation enabled
    gFeedbackConnected = false;
    w->txtMotParam(0)->setText(QStringLiteral("50"));
    w->txtMotParam(1)->setText(QStringLiteral("3001"));
    prompt->answerMsgBox(Mb::OK);
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, PoleMessage);

    w->txtMotParam(1)->setText(QStringLiteral("3000"));
    prompt->answerMsgBox(Mb::Cancel);
    w->cmdOK->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text,
              QStringLiteral("Some Parameters can only be written in OFF state.\r\nPlease STOP the drive!"));
    EXPECT_EQ(prompt->calls()[1].buttons, Mb::OKCancel | Mb::DefaultButton2);
    EXPECT_TRUE(prompt->calls()[1].title.isEmpty());
    EXPECT_FALSE(w->IsUnloaded());
    EXPECT_TRUE(applyGuardFree());
    EXPECT_FALSE(gFeedbackConnected);
}

TEST_F(MotorWindows, FeedbackMarkFollowsTheMotorTypeAndControlMode)
{
    const struct {
        int16_t type;
        int16_t mode;
        bool connected;
    } cases[] = {{1, 0, true}, {0, 0, false}, {0, 1, false}, {0, 3, false}, {0, 2, true}, {0, 4, true}, {0, 5, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", mode " << c.mode);
        gFeedbackConnected = false;
        setValue(105, c.type);
        setValue(23, c.mode);
        ASSERT_TRUE(open<frmMotorType>("frmMotorType", -1));
        // Set before the writes, whatever they bring.
        prompt->answerMsgBox(Mb::OK);
        motor()->cmdApply->click();
        EXPECT_EQ(gFeedbackConnected, c.connected);
    }
}

TEST_F(MotorWindows, MotorTypeWithoutItsOptionIsReportedAndNotWritten)
{
    setValue(105, 1);
    ASSERT_TRUE(open<frmMotorType>("frmMotorType", -1));
    frmMotorType *w = motor();
    ASSERT_TRUE(w->optMotorType[1]->isChecked());
    setValue(105, 2);
    prompt->answerMsgBox(Mb::OK);
    ASSERT_TRUE(open<frmMotorType>("frmMotorType", -1));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (9) in Module DoConfig:")));
    EXPECT_FALSE(w->optMotorType[0]->isChecked());
    EXPECT_FALSE(w->optMotorType[1]->isChecked());

    prompt->answerMsgBox(Mb::OK);
    w->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text, SelectOption);
    EXPECT_TRUE(applyGuardFree());
}

TEST_F(MotorWindows, BusyConfigurationGuardDeclinesEveryWindow)
{
    ASSERT_FALSE(modWinUtil::ConfigBusy());
    EXPECT_FALSE(open<frmMaximums>("frmMaximums", -1));
    EXPECT_FALSE(open<frmBHCurve>("frmBHCurve", -1));
    EXPECT_FALSE(open<frmMotorProtection>("frmMotorProtection", -1));
    EXPECT_FALSE(open<frmMotorType>("frmMotorType", -1));
    EXPECT_EQ(prompt->beeps(), 4);
    EXPECT_TRUE(modWinUtil::ConfigBusy(false) == false);
}

TEST_F(MotorWindows, CatalogShowsThePageOfTheSelectedTab)
{
    setValue(105, 1);
    auto *w = window<frmCatalogMotorValues>("frmCatalogMotorValues");
    ASSERT_TRUE(open<frmCatalogMotorValues>("frmCatalogMotorValues", -1));
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Enter Motor Parameters As Catalog Values"));
    ASSERT_EQ(w->tbsMotorType->count(), 3);
    EXPECT_EQ(w->tbsMotorType->tabText(0), QStringLiteral("Halvet Series, Rotary Direct Drive"));
    EXPECT_EQ(w->tbsMotorType->tabText(1), QStringLiteral("Tarsel LM, Mivor: Linear Motor"));
    EXPECT_EQ(w->tbsMotorType->tabText(2), QStringLiteral("General Linear Motor"));
    EXPECT_TRUE(w->fraTbsCont(1)->isVisible());
    EXPECT_FALSE(w->fraTbsCont(2)->isVisible());
    EXPECT_FALSE(w->fraTbsCont(3)->isVisible());

    // Each row with its label and unit, the boxes empty but the slip.
    const struct {
        int box;
        const char *label;
        const char *unit;
    } rows[] = {
        {12, "Rated Speed", "rpm"}, {14, "Pole Count", ""}, {18, "Resistance (Phase-to-Phase)", "Ohms"},
        {26, "Encoder Resolution (post quad.)", "um"}, {31, "Inductance (Phase-to-Phase)", "mH"},
        {0, "Maximum Speed", "m/s"}, {10, "Nominal Slip", "%"}, {8, "Equivalent Rotor Resistance", "Ohms"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.box);
        EXPECT_EQ(w->lblParamName(row.box)->text(), QString::fromLatin1(row.label));
        EXPECT_EQ(w->lblUnit(row.box)->text(), QString::fromLatin1(row.unit));
    }
    EXPECT_TRUE(w->txtValue(12)->text().isEmpty());
    EXPECT_EQ(w->txtValue(10)->text(), QStringLiteral("0"));
    EXPECT_THROW(w->txtValue(11), RuntimeError);
    EXPECT_THROW(w->txtValue(20), RuntimeError);

    // The motor type from the cache: the induction rows are for an induction motor only.
    EXPECT_TRUE(w->optMotorType[1]->isChecked());
    w->tbsMotorType->setCurrentIndex(2);
    EXPECT_TRUE(w->fraTbsCont(3)->isVisible());
    EXPECT_FALSE(w->fraTbsCont(1)->isVisible());
    for (int row : {8, 9, 10})
        EXPECT_FALSE(w->txtValue(row)->isEnabled());
    EXPECT_TRUE(w->txtValue(7)->isEnabled());
    w->optMotorType[0]->click();
    for (int row : {8, 9, 10}) {
        EXPECT_TRUE(w->txtValue(row)->isEnabled());
        EXPECT_TRUE(w->lblUnit(row)->isEnabled());
    }

    // Typed values stay while the window is loaded; opening it again shows
    // the first page.
    w->txtValue(0)->setText(QStringLiteral("2.5"));
    ASSERT_TRUE(open<frmCatalogMotorValues>("frmCatalogMotorValues", -1));
    EXPECT_EQ(w->txtValue(0)->text(), QStringLiteral("2.5"));

    useLanguage(2);
    w->lblVBLMTrigger_Change();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Motorparameter als Katalogwerte eingeben"));
    EXPECT_EQ(w->tbsMotorType->tabText(2), QStringLiteral("Allgemeiner Linearmotor"));
    EXPECT_EQ(w->lblUnit(18)->text(), QStringLiteral("Ohm"));
    EXPECT_EQ(w->lblParamName(14)->text(), QStringLiteral("Polzahl"));
    EXPECT_EQ(w->cmdCancel->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(w->cmdOK->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// A page refused is told before anything is asked or unloaded: the
// running drive is not asked to stop, and the motor data window keeps what
// its user typed.
TEST_F(MotorWindows, CatalogRefusesAPageWithAValueThatIsNoNumber)
{
    ASSERT_TRUE(open<frmMotorType>("frmMotorType", -1));
    ASSERT_TRUE(open<frmCatalogMotorValues>("frmCatalogMotorValues", -1));
    auto *w = window<frmCatalogMotorValues>("frmCatalogMotorValues");
    const QPointer<frmMotorType> motorWindow = motor();
    motorWindow->txtMotParam(0)->setText(QStringLiteral("60"));
    setStatusWord(0x0037);   // operation enabled
    const char *sheet[] = {"3000", "4000", "8", "8", "20", "230", "2.4", "12"};
    const struct {
        int box;
        const char *typed;
        const char *message;
    } cases[] = {
        {13, "fast", "Maximum Speed: Wrong Format of Value"},
        {12, "", "Rated Speed: Wrong Format of Value"},
        {19, "nan", "Inductance (Phase-to-Phase): Wrong Format of Value"},
        {17, "1e39", "Rated Winding Voltage: Wrong Format of Value"},
        {14, "7", "Pole Count must be even number"},
        {14, "7.9", "Pole Count must be even number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        for (int i = 0; i < 8; ++i)
            w->txtValue(12 + i)->setText(QString::fromLatin1(sheet[i]));
        w->txtValue(c.box)->setText(QString::fromLatin1(c.typed));
        w->cmdOK->setFocus();
        prompt->answerMsgBox(Mb::OK);
        w->cmdOK->click();
        EXPECT_EQ(prompt->calls().last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompt->calls().last().buttons, Mb::OKOnly);
        EXPECT_EQ(w->focusWidget(), w->txtValue(c.box));
        EXPECT_FALSE(w->IsUnloaded());
        EXPECT_TRUE(applyGuardFree());
    }
    EXPECT_EQ(prompt->calls().size(), static_cast<qsizetype>(std::size(cases)));
    ASSERT_FALSE(motorWindow.isNull());
    EXPECT_FALSE(motorWindow->IsUnloaded());
    EXPECT_EQ(motorWindow->txtMotParam(0)->text(), QStringLiteral("60"));

    // The page shown is the one converted, not the one typed into.
    w->txtValue(14)->setText(QStringLiteral("8"));
    w->tbsMotorType->setCurrentIndex(1);
    prompt->answerMsgBox(Mb::OK);
    w->cmdApply->click();
    EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Maximum Velocity: Wrong Format of Value"));
    EXPECT_EQ(w->focusWidget(), w->txtValue(24));
}

TEST_F(MotorWindows, CatalogGeneralPageWantsAMotorType)
{
    setValue(105, 3);
    prompt->answerMsgBox(Mb::OK);
    ASSERT_TRUE(open<frmCatalogMotorValues>("frmCatalogMotorValues", -1));
    auto *w = window<frmCatalogMotorValues>("frmCatalogMotorValues");
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_TRUE(prompt->calls()[0].text.startsWith(QStringLiteral("Error (9) in Module DoConfig:")));
    EXPECT_FALSE(w->optMotorType[0]->isChecked());
    EXPECT_FALSE(w->optMotorType[1]->isChecked());

    w->tbsMotorType->setCurrentIndex(2);
    prompt->answerMsgBox(Mb::OK);
    w->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[1].text, SelectOption);
    EXPECT_TRUE(applyGuardFree());

    // The drive in operation: told all the same, not asked to stop.
    setStatusWord(0x0037);
    prompt->answerMsgBox(Mb::OK);
    w->cmdApply->click();
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[2].text, SelectOption);
    EXPECT_TRUE(applyGuardFree());
}

// Each window shows a value the program does not know as not read: when it
// opens on it, when the value is lost while it is open, and reopened; a
// value read shows again where "not read" stood, and so does every value
// read after it, but not over what the user chose or typed meanwhile, which
// stays through a loss too until the window's write sent it. What is made
// of the value (a chart, the line count, the boxes of a motor type) follows
// it.
TEST_F(MotorWindows, EachWindowShowsAValueNotReadAsNotReadUntilItIsRead)
{
    gSwVersion = 3120;
    const auto feedback = [] { return window<frmFeedback>("frmFeedback"); };
    const auto catalog = [] { return window<frmCatalogMotorValues>("frmCatalogMotorValues"); };
    const auto drawn = [](const GraphPicture *pic) { return redPixels(*pic) > 50 ? QStringLiteral(" drawn") : QString(); };
    const struct {
        const char *window;
        int par;
        int16_t value;                     // what is read
        std::function<void()> choose;      // the user chooses or types over "not read"
        std::function<QWidget *()> control;   // and the window's write sends from
        int16_t chosen;
        std::function<QString()> shown;
        const char *valueShown;
        const char *choiceShown;
        int16_t other;                     // read next, nothing chosen
        const char *otherShown;
    } rows[] = {
        {"frmMotorType", 105, 0, [] { motor()->optMotorType[1]->click(); }, [] { return motor()->optMotorType[1]; }, 1,
         [] { return chosen(motor()->optMotorType, motor()->lblTypeNotRead)
                  + (motor()->txtMotParam(6)->isHidden() ? QString() : QStringLiteral(" with I0")); },
         "0 with I0", "1", 1, "1"},
        {"frmMotorType", 100, 50, [] { motor()->txtMotParam(0)->setText(QStringLiteral("60")); },
         [] { return motor()->txtMotParam(0); }, 60,
         [] { return seen(motor()->txtMotParam(0)); }, "50", "60", 55, "55"},
        {"frmMotorProtection", 121, 5, [] { protection()->optClass[2]->click(); },
         [] { return protection()->optClass[2]; }, 2,
         [&] { return chosen(protection()->optClass, protection()->lblClassNotRead) + drawn(protection()->picTimes); },
         "5 drawn", "2 drawn", 3, "3 drawn"},
        {"frmMotorProtection", 120, 1, [] { protection()->optProtection[2]->click(); },
         [] { return protection()->optProtection[2]; }, 2,
         [&] {
             return chosen(protection()->optProtection, protection()->lblProtectionNotRead)
                 + drawn(protection()->picCooling) + drawn(protection()->picTimes);
         },
         "1 drawn drawn", "2 drawn drawn", 2, "2 drawn drawn"},
        {"frmBHCurve", 115, 3,
         [] {
             curve()->txtMotParam(9)->setText(QStringLiteral("5"));
             leave(curve()->txtMotParam(9));
         },
         [] { return curve()->txtMotParam(9); }, 5,
         [&] { return seen(curve()->txtMotParam(9)) + drawn(curve()->picChara); }, "3 drawn", "5 drawn", 4,
         "4 drawn"},
        {"frmFeedback", 69, 1, [&] { feedback()->txtEncRes->setText(QStringLiteral("777")); },
         [&] { return feedback()->txtEncRes; }, 0,
         [&] { return seen(feedback()->txtEncRes); }, "12345", "777", 2, "22345"},
        {"frmFeedback", 106, 90, [&] { feedback()->rows->txtValue[0]->setText(QStringLiteral("45")); },
         [&] { return feedback()->rows->txtValue[0]; }, 45,
         [&] { return seen(feedback()->rows->txtValue[0]); }, "90", "45", 80, "80"},
        {"frmCatalogMotorValues", 105, 0, [&] { catalog()->optMotorType[1]->click(); },
         [&] { return catalog()->optMotorType[1]; }, 1,
         [&] {
             return chosen(catalog()->optMotorType, catalog()->lblTypeNotRead)
                 + (catalog()->txtValue(8)->isEnabled() ? QStringLiteral(" with rotor") : QString());
         },
         "0 with rotor", "1", 1, "1"},
        {"frmMaximums", 4, 100, [] { limits()->txtValue[0]->setText(QStringLiteral("250")); },
         [] { return limits()->txtValue[0]; }, 250,
         [] { return seen(limits()->txtValue[0]); }, "100", "250", 120, "120"},
    };
    setValue(70, 2345);
    setValue(114, 50);
    setValue(116, 100);
    setValue(120, 1);
    setValue(121, 5);
    const QString notRead = QStringLiteral("not read");
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.window << ", P" << row.par);
        clsParamTag &p = param(row.par);
        p.setIValue(row.value);
        const auto lose = [&] {
            p.setFValueRead(false);
            window<ConfigWindow>(row.window)->FollowParamValue(obj(row.par));
        };
        const auto read = [&] {
            p.setFValueRead(true);
            window<ConfigWindow>(row.window)->FollowParamValue(obj(row.par));
        };
        p.setFValueRead(false);
        ASSERT_TRUE(open<ConfigWindow>(row.window, -1));
        EXPECT_EQ(row.shown(), notRead) << "opened";
        read();
        EXPECT_EQ(row.shown(), QString::fromLatin1(row.valueShown)) << "read";
        p.setIValue(row.other);
        read();
        EXPECT_EQ(row.shown(), QString::fromLatin1(row.otherShown)) << "read another";
        p.setIValue(row.value);
        lose();
        EXPECT_EQ(row.shown(), notRead) << "lost";
        row.choose();
        read();
        EXPECT_EQ(row.shown(), QString::fromLatin1(row.choiceShown)) << "chosen, then read";
        lose();
        EXPECT_EQ(row.shown(), QString::fromLatin1(row.choiceShown)) << "chosen, then lost before it was sent";
        clsApplyObj write;
        write.iObjIdx = obj(row.par);
        write.iValue = row.chosen;
        write.objControl = row.control();
        window<ConfigWindow>(row.window)->Sending({write});
        lose();
        EXPECT_EQ(row.shown(), notRead) << "chosen, sent, then lost";
        ASSERT_TRUE(open<ConfigWindow>(row.window, -1));
        EXPECT_EQ(row.shown(), notRead) << "opened again";
        p.setFValueRead(true);
        window<ConfigWindow>(row.window)->Unload();
        runDeletions();
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// "not read" shows whole in every box that may show it, in the language
// the windows opened in and in the one chosen while they are open.
TEST_F(MotorWindows, NotReadFitsItsBoxInEitherLanguage)
{
    gSwVersion = 3120;
    for (int par : {69, 102, 112, 115})
        param(par).setFValueRead(false);
    for (const char *name : {"frmMotorType", "frmBHCurve", "frmFeedback"}) {
        ASSERT_TRUE(open<ConfigWindow>(name, -1));
        window<ConfigWindow>(name)->show();
    }
    const QList<QLineEdit *> boxes{motor()->txtMotParam(2), motor()->txtMotParam(5), curve()->txtMotParam(9),
                                   window<frmFeedback>("frmFeedback")->txtEncRes};
    for (int language : {1, 2}) {
        useLanguage(language);
        for (const char *name : {"frmMotorType", "frmBHCurve", "frmFeedback"}) {
            window<ConfigWindow>(name)->lblVBLMTrigger_Change();
            window<ConfigWindow>(name)->FollowParamValue(obj(69));
            window<ConfigWindow>(name)->FollowParamValue(obj(102));
            window<ConfigWindow>(name)->FollowParamValue(obj(112));
            window<ConfigWindow>(name)->FollowParamValue(obj(115));
        }
        QCoreApplication::processEvents();
        for (QLineEdit *box : boxes) {
            SCOPED_TRACE(testing::Message() << language << ", " << box->toolTip().toStdString());
            ASSERT_EQ(box->placeholderText(), modVBLM_RTR::GetText(TextId::NotRead));
            // The box's frame and text margins take less than 10 pixels.
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->placeholderText()) + 10, box->width());
        }
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

} // namespace
