// The sample description files against the configuration windows: each
// window captions a parameter with its description, and that description
// must say what the window makes of the parameter, in both languages.
#include "comm/DriveObject.h"
#include "ctrlcfg/windows/frmAnalogInpGrf.h"
#include "ctrlcfg/windows/frmCtrlInpSel.h"
#include "ctrlcfg/windows/frmDCBrake.h"
#include "ctrlcfg/windows/frmListAndVal.h"
#include "ctrlcfg/windows/frmPI_Ctrl.h"
#include "ctrlcfg/windows/frmTestGenerator.h"
#include "ctrlcfg/windows/frmUfPerCurve.h"
#include "motorcfg/windows/frmBHCurve.h"
#include "motorcfg/windows/frmFeedback.h"
#include "motorcfg/windows/frmMaximums.h"
#include "motorcfg/windows/frmMotorType.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ParamRows.h"
#include "shell/modMain.h"

#include "support/ConfigWindowTest.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The caption a window shows for parameter par.
using CaptionOf = std::function<QString(ConfigWindow &, int par)>;

// Makes a CaptionOf that casts the window to W and reads the text of the QLabel that member points
// at; the parameter argument is ignored, so a row relies on the window having been opened for the
// right parameter before the label is read.
template <class W>
CaptionOf label(QLabel *W::*member)
{
    return [member](ConfigWindow &w, int) { return (static_cast<W &>(w).*member)->text(); };
}

// Same as label(), but reads the title of a QGroupBox member, for windows that caption a parameter
// with a frame rather than a label.
template <class W>
CaptionOf frame(QGroupBox *W::*member)
{
    return [member](ConfigWindow &w, int) { return (static_cast<W &>(w).*member)->title(); };
}

// The description of the value row, or the frame of the list, bound to par.
QString rowCaption(ConfigWindow &w, int par)
{
    // Takes the first ParamRows child of the window; the rows below search its parallel lists by
    // index.
    const ParamRows *rows = w.findChild<ParamRows *>();
    // The key is compared with each control's tag, so a row is found only when the tag equals this
    // number as text.
    const QString key = QString::number(DriveObject::Param(par));
    // Value rows come first: a text box tagged with the key gives the name label at the same
    // index, so txtValue and lblParamName must stay the same length and order.
    for (int i = 0; i < rows->txtValue.size(); ++i) {
        if (modParamSet::ControlTag(rows->txtValue[i]) == key)
            return rows->lblParamName[i]->text();
    }
    // Then list rows: a function combo tagged with the key gives the title of the frame at the
    // same index.
    for (int i = 0; i < rows->cmbFunction.size(); ++i) {
        if (modParamSet::ControlTag(rows->cmbFunction[i]) == key)
            return rows->fraList[i]->title();
    }
    // When no control carries the key, this text is returned; it lacks every expected word, so
    // each of that row's checks fails and shows which parameter was not bound.
    return QStringLiteral("<P%1 not bound>").arg(par);
}

// One expectation: which set's description file, which window, which parameter, and how that
// window's caption is read.
struct Caption {
    int set;
    const char *window;
    int par;
    CaptionOf caption;
    // What the caption must say, words separated by "|".
    const char *english;
    const char *german;
    // The parameter the window is opened for, when not par.
    int openFor = 0;
};

const std::vector<Caption> &captions()
{
    // Built once on first use and shared by both tests and both languages; checkSet skips rows of
    // other sets. The same label member appears for several parameters (lblPFactor for P72, P75
    // and P77), because the window captions it by the parameter it was opened for.
    static const std::vector<Caption> table = {
        {12, "frmDCBrake", 80, label(&frmDCBrake::lblTime), "DC Brake|Time", "Gleichstrombremse|Dauer"},
        {12, "frmDCBrake", 81, label(&frmDCBrake::lblAmplitude), "DC Brake|Current", "Gleichstrombremse|Strom"},
        {12, "frmUfPerCurve", 60, label(&frmUfPerCurve::lblVoltage), "Voltage", "spannung"},
        {12, "frmUfPerCurve", 61, label(&frmUfPerCurve::lblFrequency), "Frequency", "frequenz"},
        {12, "frmUfPerCurve", 62, label(&frmUfPerCurve::lblBoost), "Boost", "Spannungsanhebung"},
        {12, "frmUfPerCurve", 63, label(&frmUfPerCurve::lblDynBoost), "Dynamic Boost",
         "Dynamische Spannungsanhebung"},
        {12, "frmPI_Ctrl", 72, label(&frmPI_Ctrl::lblPFactor), "Speed Controller|Gain", "Drehzahlregler|Verstärkung"},
        {12, "frmPI_Ctrl", 73, label(&frmPI_Ctrl::lblIFactor), "Speed Controller|Integral Gain",
         "Drehzahlregler|I-Verstärkung"},
        {12, "frmPI_Ctrl", 75, label(&frmPI_Ctrl::lblPFactor), "Current Controller|Gain", "Stromregler|Verstärkung"},
        {12, "frmPI_Ctrl", 76, label(&frmPI_Ctrl::lblIFactor), "Current Controller|Integral Gain",
         "Stromregler|I-Verstärkung"},
        {12, "frmPI_Ctrl", 77, label(&frmPI_Ctrl::lblPFactor), "Flux Controller|Gain", "Flussregler|Verstärkung"},
        {12, "frmPI_Ctrl", 78, label(&frmPI_Ctrl::lblIFactor), "Flux Controller|Integral Gain",
         "Flussregler|I-Verstärkung"},
        {12, "frmTestGenerator", 230, frame(&frmTestGenerator::fraOutput), "Test Generator|Waveform",
         "Testgenerator|Signalform"},
        {12, "frmTestGenerator", 231, label(&frmTestGenerator::lblTime), "Test Generator|Period",
         "Testgenerator|Periodendauer"},
        {12, "frmTestGenerator", 232, label(&frmTestGenerator::lblOffset), "Test Generator|Offset",
         "Testgenerator|Offset"},
        {12, "frmTestGenerator", 233, label(&frmTestGenerator::lblAmplitude), "Test Generator|Amplitude",
         "Testgenerator|Amplitude"},
        {12, "frmAnalogInpGrf", 30, label(&frmAnalogInpGrf::lblSpd0V), "Speed|0 V", "Drehzahl|0 V"},
        {12, "frmAnalogInpGrf", 31, label(&frmAnalogInpGrf::lblSpd10V), "Speed|10 V", "Drehzahl|10 V"},
        {12, "frmAnalogInpGrf", 32, label(&frmAnalogInpGrf::lblAnaInpRange), "Analog Input Range",
         "Bereich Analogeingang", 30},
        {12, "frmAnalogInpGrf", 34, label(&frmAnalogInpGrf::lblSpd0V), "Torque|0 V", "Drehmoment|0 V"},
        {12, "frmAnalogInpGrf", 35, label(&frmAnalogInpGrf::lblSpd10V), "Torque|10 V", "Drehmoment|10 V"},
        {12, "frmAnalogInpGrf", 37, label(&frmAnalogInpGrf::lblSpd0V), "Position|0 V", "Position|0 V"},
        {12, "frmAnalogInpGrf", 38, label(&frmAnalogInpGrf::lblSpd10V), "Position|10 V", "Position|10 V"},
        {12, "frmMaximums", 4, rowCaption, "Minimum Speed", "Mindestdrehzahl"},
        {12, "frmMaximums", 5, rowCaption, "Maximum Speed", "Höchstdrehzahl"},
        {12, "frmMaximums", 8, rowCaption, "Overspeed", "Überdrehzahl"},
        {12, "frmMaximums", 3, rowCaption, "Peak Current", "Spitzenstrom"},
        {12, "frmMaximums", 74, rowCaption, "Torque Limit", "Momentengrenze"},
        {12, "frmMaximums", 221, rowCaption, "Output Frequency", "Ausgangsfrequenz"},
        {12, "frmMotorType", 100, label(&frmMotorType::lblFrequency), "Rated Frequency", "Nennfrequenz"},
        {12, "frmMotorType", 101, label(&frmMotorType::lblSpeed), "Rated Speed", "Nenndrehzahl"},
        {12, "frmMotorType", 102, label(&frmMotorType::lblVoltage), "Rated Voltage", "Nennspannung"},
        {12, "frmMotorType", 103, label(&frmMotorType::lblCurrent), "Rated Current", "Nennstrom"},
        {12, "frmBHCurve", 114, label(&frmBHCurve::lblMagP1), "B-H|Linear", "B-H|Linearanteil"},
        {12, "frmBHCurve", 115, label(&frmBHCurve::lblMagP2), "B-H|Exponent", "B-H|Exponent"},
        {12, "frmBHCurve", 116, label(&frmBHCurve::lblMagP3), "B-H|Range End", "B-H|Bereichsende"},
        {12, "frmFeedback", 71, rowCaption, "Feedback Type", "Gebertyp"},
        {12, "frmFeedback", 107, rowCaption, "Direction|Pole Position", "Drehrichtung|Pollage"},
        {12, "frmFeedback", 109, rowCaption, "Resolver", "Resolver"},
        {12, "frmFeedback", 106, rowCaption, "Angle Offset", "Winkelversatz"},
        {12, "frmListAndVal", 55, rowCaption, "Analog Output|Function", "Funktion|Analogausgang"},
        {12, "frmListAndVal", 56, rowCaption, "Analog Output", "Analogausgang"},
        {12, "frmListAndVal", 57, rowCaption, "Relay|Function", "Funktion|Relais"},
        {12, "frmListAndVal", 58, rowCaption, "Relay|Delay", "Relais|verzögerung"},
        {12, "frmListAndVal", 550, rowCaption, "Function|Output O1", "Funktion|Ausgang O1"},
        {12, "frmListAndVal", 570, rowCaption, "Speed|Output O1", "drehzahl|Ausgang O1"},
        {12, "frmCtrlInpSel", 42, rowCaption, "Function|Input L7", "Funktion|Eingang L7"},
        {12, "frmCtrlInpSel", 612, rowCaption, "Input L7", "Eingang L7"},
        {12, "frmCtrlInpSel", 47, rowCaption, "Speed|Input L7", "Drehzahl|Eingang L7"},
        {12, "frmCtrlInpSel", 52, rowCaption, "Position Set|Input L7", "Positionssatz|Eingang L7"},
        {3, "frmPI_Ctrl", 72, label(&frmPI_Ctrl::lblPFactor), "Speed Controller|Gain", "Drehzahlregler|Verstärkung"},
        {3, "frmPI_Ctrl", 73, label(&frmPI_Ctrl::lblIFactor), "Speed Controller|Integral Gain",
         "Drehzahlregler|I-Verstärkung"},
    };
    return table;
}

class SampleSetCaptions : public ConfigWindowTest {
protected:
    // Every row of the table for set `set` in one language: 1 English, 0
    // the description file's German.
    void checkSet(int set, int descriptionLanguage)
    {
        // The set must be read before the language is chosen and the windows are gathered; a set
        // that cannot be read stops this language's run.
        ASSERT_TRUE(gParamSet->ReadParIniFile(set));
        gParamSet->setLanguage(descriptionLanguage);
        // A description language of 0 sets the test language to 2, and 1 sets it to 1.
        useLanguage(descriptionLanguage == 0 ? 2 : 1);
        modMain::GatherConfigWindows();
        for (const Caption &row : captions()) {
            if (row.set != set)
                continue;
            // A failure names its row, for example "set 12, frmDCBrake, P80".
            SCOPED_TRACE(testing::Message() << "set " << set << ", " << row.window << ", P" << row.par);
            ConfigWindow *window = gConfigWindows.Item(QString::fromLatin1(row.window));
            // obj is given openFor when set, else par, and DoConfig opens the window for that
            // object; a false result ends this language's run.
            int32_t object = obj(row.openFor != 0 ? row.openFor : row.par);
            ASSERT_TRUE(window->DoConfig(object));
            const QString caption = row.caption(*window, row.par);
            // The table's strings are UTF-8 (for example "Höchstdrehzahl"), so they are decoded as
            // such before being compared with the caption.
            const QString words = QString::fromUtf8(descriptionLanguage == 0 ? row.german : row.english);
            for (const QString &word : words.split(QLatin1Char('|')))
                EXPECT_TRUE(caption.contains(word)) << caption.toStdString() << " lacks " << word.toStdString();
            // Each row unloads the windows, so the next row (for example frmPI_Ctrl for P75 after
            // P72) opens a fresh window rather than one already configured.
            gConfigWindows.UnloadAll();
        }
        // Across all rows of the set, no message box or question may have been raised.
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
};

TEST_F(SampleSetCaptions, Set12SaysWhatEachWindowMakesOfItsParameters)
{
    // English runs first, then German. A fatal failure inside checkSet returns only from that
    // call, so the German run still happens.
    for (int language : {1, 0}) {
        SCOPED_TRACE(language == 1 ? "English" : "German");
        checkSet(12, language);
    }
}

TEST_F(SampleSetCaptions, Set3SaysWhatEachWindowMakesOfItsParameters)
{
    // Set 3 holds only the speed controller rows, checked in both languages as for set 12.
    for (int language : {1, 0}) {
        SCOPED_TRACE(language == 1 ? "English" : "German");
        checkSet(3, language);
    }
}

} // namespace
