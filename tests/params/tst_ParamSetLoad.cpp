/*
 * GoogleTest suite for how the global clsParamSet reads a parameter-set description file through
 * ReadParIniFile. The tests cover the shipped sample files, bad lines that are reported while the
 * load goes on, the checksum questions, and failed loads that keep the set held before. They also
 * cover asking for the set already held and set numbers that do not fit three digits. The fixture
 * gives every test a fresh global set. TestSetFile writes the file for one set number, and
 * ScriptedPromptInstaller records each message box. Its answers must be queued before
 * ReadParIniFile runs, because the load asks its questions during the call.
 */
#include "params/clsParamSet.h"
#include "services/globals.h"

#include "DescriptionFiles.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Parameters are keyed in the collection by their number plus 8192, so parameter 5 is found under
// "8197". The same offset appears as the object index, e.g. 8193 for parameter 1.
QString key(int parNum)
{
    return QString::number(parNum + 8192);
}

// Dereferences the collection entry straight away, so callers use it only for parameters the
// loaded set holds.
const clsParamTag &par(int parNum)
{
    return *gParamSet->colParams().item(key(parNum));
}

class ParamSetLoad : public testing::Test {
protected:
    // Builds a new empty set after the globals and language are reset, so no test sees a set or
    // language left by an earlier one.
    void SetUp() override
    {
        ensureCoreApplication();
        resetGlobals();
        useLanguage(1);
        gParamSet = std::make_unique<clsParamSet>();
    }
    // Drops the global set so its parameters do not outlive the test.
    void TearDown() override { gParamSet.reset(); }

    // Loads the base set setNo with no prompt at all.
    void loadBase(int setNo)
    {
        // The file exists only while this function runs. A later request for the same number
        // therefore finds no file, which the same-set and failed-load tests rely on.
        TestSetFile file(setNo, baseDescription(setNo));
        ScriptedPromptInstaller prompt;
        ASSERT_TRUE(gParamSet->ReadParIniFile(setNo));
        // A base set that loads with any message box means the base description itself is faulty,
        // so the whole test stops.
        ASSERT_TRUE(prompt->calls(ScriptedPrompt::Kind::MsgBox).isEmpty());
    }

    // The base set is there, whole, in language 0.
    static void expectBaseSetWhole(int setNo)
    {
        // These are the values of the unedited base description: four parameters, two print
        // titles, two recorder sources, and German texts because language 0 is active after a
        // load.
        EXPECT_EQ(gParamSet->iParSetNo(), setNo);
        EXPECT_EQ(gParamSet->sFamily(), QStringLiteral("Test family"));
        ASSERT_EQ(gParamSet->colParams().count(), 4);
        EXPECT_EQ(par(5).sUnit(), QStringLiteral(" rpm"));
        EXPECT_EQ(par(1).sDescription(), QStringLiteral("Betriebsart"));
        // 8193 is the object index of parameter 1. Its function value 2 must come back as the
        // language-0 text, not the bare number.
        EXPECT_EQ(gParamSet->FunctionTerm(8193, 2), QStringLiteral("2 = Drehzahl"));
        EXPECT_EQ(gParamSet->colPrintTitles().count(), 2);
        EXPECT_EQ(gParamSet->colRecSelStrings().count(), 2);
    }
};

TEST_F(ParamSetLoad, SampleFilesLoadWithoutLineErrors)
{
    // Every parameter a configuration window, the value router, the display,
    // the recorder or the start-up relies on.
    QList<int> windowParams = {1, 2, 3, 4, 5, 6, 7, 8, 22, 23, 29, 39, 55, 56, 57, 58, 72, 73, 90, 100, 101, 102,
                               103, 105, 120, 121, 200, 201, 243, 247, 248, 304, 305, 306, 307, 308, 309, 321,
                               400, 401, 402, 403, 404, 405, 406, 407, 603, 604};
    // Parameters that only the full set 12 must define; set 3 is checked against the window list
    // alone.
    QList<int> fullOnly = {25, 30, 31, 32, 34, 35, 37, 38, 60, 61, 62, 63, 69, 70, 71, 74, 75, 76, 77, 78, 79, 80,
                           81, 104, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 126, 127, 221, 230, 231,
                           232, 233, 240, 241, 242, 244, 245, 250, 251, 252, 253, 510, 560};
    // Adds 40 to 54 and, through (i / 5) * 10 + i % 5, three runs of five from 520: i = 7 gives
    // 520 + 10 + 2 = 532.
    for (int i = 0; i < 15; ++i)
        fullOnly << 40 + i << 520 + (i / 5) * 10 + i % 5;
    for (int i = 0; i < 5; ++i)
        fullOnly << 500 + i << 540 + i << 610 + i;
    for (int i = 0; i < 3; ++i)
        fullOnly << 550 + i << 570 + i;
    for (int n = 700; n <= 799; ++n)
        fullOnly << n;

    for (const int setNo : {12, 3}) {
        SCOPED_TRACE(setNo);
        // The set number is zero-padded to three digits, so set 12 is read from QLPar012.ini in
        // the program's folder.
        QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/QLPar%1.ini").arg(setNo, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each LF must be preceded by a CR: a bare LF would raise the first count above the
        // second.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends in CRLF";

        // Each sample file gets a fresh set, so set 3 cannot pass on parameters left by set 12.
        gParamSet = std::make_unique<clsParamSet>();
        ScriptedPromptInstaller prompt;
        ASSERT_TRUE(gParamSet->ReadParIniFile(setNo));
        // Any prompt fails the case. value(0) yields an empty entry when there were no calls, so
        // the diagnostic text is safe to build either way.
        EXPECT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
        EXPECT_EQ(gParamSet->iParSetNo(), setNo);

        const QList<int> wanted = setNo == 12 ? windowParams + fullOnly : windowParams;
        for (const int n : wanted)
            EXPECT_TRUE(gParamSet->colParams().contains(key(n))) << "P" << n;

        QSet<int> types, digits;
        QSet<QString> units;
        // Both languages are loaded in turn. Types, digits and units are gathered over both before
        // the exact sets are compared below.
        for (const int16_t lang : {0, 1}) {
            gParamSet->setLanguage(lang);
            EXPECT_TRUE(prompt->calls().isEmpty());
            for (int i = 0; i < gParamSet->colParams().count(); ++i) {
                const clsParamTag &p = *gParamSet->colParams().at(i);
                types << p.iType();
                digits << p.iDigits();
                units << p.sUnit();
                EXPECT_FALSE(p.sDescription().startsWith(QStringLiteral("Parameter "))) << "P" << p.iParNum();
                EXPECT_TRUE(p.iMinimum() <= p.iInitValue() && p.iInitValue() <= p.iMaximum()) << "P" << p.iParNum();
                if (p.iFuncSet() != -1) {
                    EXPECT_TRUE(gParamSet->colFunctionSets().contains(QString::number(p.iFuncSet())))
                        << "P" << p.iParNum();
                    // FunctionTerm falls back to the bare number when a set has no text for the
                    // value, as in the leading-zero case below. This check therefore demands a
                    // text for every parameter's initial value.
                    EXPECT_NE(gParamSet->FunctionTerm(p.iObjIdx(), p.iInitValue()), QString::number(p.iInitValue()))
                        << "P" << p.iParNum();
                }
            }
            EXPECT_EQ(gParamSet->colRecSelStrings().count(), 26);
            const auto &titles = gParamSet->colPrintTitles();
            ASSERT_GE(titles.count(), 5);
            // The print titles must cover 1 to 990 with no gap or overlap: each ends one below the
            // next one's start.
            EXPECT_EQ(titles.at(0).iStart(), 1);
            EXPECT_EQ(titles.at(titles.count() - 1).iEnd(), 990);
            for (int i = 0; i + 1 < titles.count(); ++i)
                EXPECT_EQ(titles.at(i).iEnd(), titles.at(i + 1).iStart() - 1);
        }
        EXPECT_EQ(types, (QSet<int>{0, 1, 2, 3, 4, 11, 31}));
        EXPECT_EQ(units, (QSet<QString>{QString(), QStringLiteral(" Hz"), QStringLiteral(" %"), QStringLiteral(" sec"),
                                         QStringLiteral(" A"), QStringLiteral(" V"), QStringLiteral(" rpm")}));
        EXPECT_TRUE(digits.contains(0) && digits.contains(1) && digits.contains(2) && digits.contains(3));
        EXPECT_GE(gParamSet->colDeviceTypes().count(), 2);
        EXPECT_EQ(gParamSet->colDeviceTypes().item(QStringLiteral("2")).sCurrent(), QStringLiteral("5.5 A"));
        // After choosing device type 2, parameter 103 must take that type's device-dependent
        // initial value.
        gParamSet->setDeviceType(2);
        EXPECT_EQ(par(103).iInitValue(), 55);
        gParamSet->setLanguage(0);
        EXPECT_EQ(par(2).sDescription(), QStringLiteral("R\u00fccklaufzeit"));
        EXPECT_EQ(gParamSet->FunctionTerm(8192 + 23, 2), QStringLiteral("2 = Drehzahlregelung"));
    }
}

// One malformed-line scenario: edit alters the base description, reports lists the expected boxes
// in order, and check runs after the load.
struct LineErrorCase {
    const char *name;
    std::function<QString(QString)> edit;
    QStringList reports;  // expected: "<routine>|<extra line>"
    std::function<void()> check;
};

TEST_F(ParamSetLoad, LineErrorsAreReportedAndTheLoadGoesOn)
{
    // Each case applies one edit. The load must still succeed with only the listed boxes, and the
    // values around the bad line must remain.
    const LineErrorCase cases[] = {
        {"bad number drops that value only",
         [](QString t) { return t.replace(QStringLiteral("Minimum=0\nMaximum=5\nInitValue=2"), QStringLiteral("Minimum=zero\nMaximum=5\nInitValue=2")); },
         {QStringLiteral("GetParameters|Item: Minimum, Value: zero")},
         [] {
             // Only the bad Minimum is lost; the other items of parameter 1's block are still
             // read.
             EXPECT_EQ(par(1).iMaximum(), 5);
             EXPECT_EQ(par(1).iInitValue(), 2);
             EXPECT_EQ(par(1).iFuncSet(), 2);
         }},
        {"value outside 16 bits",
         [](QString t) { return t.replace(QStringLiteral("Maximum=9000"), QStringLiteral("Maximum=40000")); },
         {QStringLiteral("GetParameters|Item: Maximum, Value: 40000")},
         [] {
             // 40000 exceeds the signed 16-bit range, so Maximum stays 0 while the block's
             // InitValue of 3000 is still taken.
             EXPECT_EQ(par(5).iMaximum(), 0);
             EXPECT_EQ(par(5).iInitValue(), 3000);
         }},
        {"negative decimals",
         [](QString t) { return t.replace(QStringLiteral("Digits=2\n"), QStringLiteral("Digits=-32767\n")); },
         {QStringLiteral("GetParameters|Item: Digits, Value: -32767")},
         [] {
             EXPECT_EQ(par(120).iDigits(), 0);
             EXPECT_EQ(par(120).iInitValue(), 500);
         }},
        {"decimals beyond 9",
         [](QString t) { return t.replace(QStringLiteral("Digits=2\n"), QStringLiteral("Digits=10\n")); },
         {QStringLiteral("GetParameters|Item: Digits, Value: 10")},
         [] { EXPECT_EQ(par(120).iDigits(), 0); }},
        {"bad parameter number drops its block with one report",
         [](QString t) { return t.replace(QStringLiteral("Number=23"), QStringLiteral("Number=2x3")); },
         {QStringLiteral("GetParameters|Item: Number, Value: 2x3")},
         [] {
             // The block with the bad number is dropped whole, leaving three of the four
             // parameters. Parameter 120's block after it is read normally.
             EXPECT_EQ(gParamSet->colParams().count(), 3);
             EXPECT_EQ(par(120).iDigits(), 2);
         }},
        {"function of a set that is not open",
         [](QString t) { return t.replace(QStringLiteral("Set2Function=0 = Off\n"), QStringLiteral("Set2Function=0 = Off\nSet7Function=1 = Stray\n")); },
         {QStringLiteral("GetFunctionSets|Item: Set7Function, Value: 1 = Stray, Section: PARAMETERFUNCTIONSETS1")},
         [] {
             // Only the stray line is lost; set 2 in language 1 keeps its own texts.
             gParamSet->setLanguage(1);
             EXPECT_EQ(gParamSet->FunctionTerm(8193, 5), QStringLiteral("5 = Position"));
         }},
        {"set number written with a leading zero",
         [](QString t) { return t.replace(QStringLiteral("SetNumber=2\nSet2Function=0 = Aus"), QStringLiteral("SetNumber=02\nSet2Function=0 = Aus")); },
         {QStringLiteral("GetFunctionSets|Item: Set2Function, Value: 0 = Aus, Section: PARAMETERFUNCTIONSETS0"),
          QStringLiteral("GetFunctionSets|Item: Set2Function, Value: 2 = Drehzahl, Section: PARAMETERFUNCTIONSETS0"),
          QStringLiteral("GetFunctionSets|Item: Set2Function, Value: 5 = Lage, Section: PARAMETERFUNCTIONSETS0")},
         [] { EXPECT_EQ(gParamSet->FunctionTerm(8193, 2), QStringLiteral("2")); }},
        {"header without closing bracket",
         [](QString t) { return t.replace(QStringLiteral("[DESCRIPTIONS1]\n"), QStringLiteral("[DESCRIPTIONS1]\n[BROKEN\n")); },
         {QStringLiteral("GetLine|Reading Line '[BROKEN'")},
         [] {
             // The broken header is reported by GetLine. The items after it still land in
             // DESCRIPTIONS1.
             gParamSet->setLanguage(1);
             EXPECT_EQ(par(5).sDescription(), QStringLiteral("Maximum Speed"));
         }},
        {"device default of a parameter the set lacks",
         [](QString t) { return t.replace(QStringLiteral("[DESCRIPTIONS0]"), QStringLiteral("[DEVDEPINIVALUES]\nP999_0001=5\nP5_0001=4000\n[DESCRIPTIONS0]")); },
         {QStringLiteral("GetDevDepInitVals|Item: P999_0001, Value: 5")},
         [] {
             // The default for the missing parameter 999 is reported and skipped, while parameter
             // 5's default still applies. DeviceType gives the type as four digits.
             gParamSet->setDeviceType(1);
             EXPECT_EQ(par(5).iInitValue(), 4000);
             EXPECT_EQ(gParamSet->DeviceType(), QStringLiteral("0001"));
         }},
        {"description given twice",
         [](QString t) { return t.replace(QStringLiteral("Parameter1=Operating Mode\n"), QStringLiteral("Parameter1=Operating Mode\nParameter1=Again\n")); },
         {QStringLiteral("GetDescriptions|Item: Parameter1, Value: Again, Section: DESCRIPTIONS1")},
         [] {
             gParamSet->setLanguage(1);
             EXPECT_EQ(par(1).sDescription(), QStringLiteral("Operating Mode"));
             EXPECT_EQ(par(5).sDescription(), QStringLiteral("Maximum Speed"));
         }},
        // An item given again: each is reported once and the first stays.
        {"description given again with a leading zero",
         [](QString t) { return t.replace(QStringLiteral("Parameter5=Maximum Speed\n"), QStringLiteral("Parameter5=Maximum Speed\nParameter05=Again\n")); },
         {QStringLiteral("GetDescriptions|Item: Parameter05, Value: Again, Section: DESCRIPTIONS1")},
         [] {
             // Parameter05 counts as the same item as Parameter5, so it is a duplicate.
             gParamSet->setLanguage(1);
             EXPECT_EQ(par(5).sDescription(), QStringLiteral("Maximum Speed"));
         }},
        {"parameter number given again drops that block silently after its report",
         [](QString t) { return t.replace(QStringLiteral("Number=23\n"), QStringLiteral("Number=5\nName=AGAIN\nMaximum=1\nBogusNumber=1\nNumber=23\n")); },
         {QStringLiteral("GetParameters|Item: Number, Value: 5"), QStringLiteral("GetParameters|Item: BogusNumber, Value: 1")},
         [] {
             // After the duplicate Number=5 is reported, its Name and Maximum are dropped without
             // a box. Only the unknown BogusNumber raises a second one. Neither parameter 5 nor
             // parameter 1 takes the Maximum=1.
             EXPECT_EQ(gParamSet->colParams().count(), 4);
             EXPECT_EQ(par(5).sName(), QStringLiteral("N_MAX"));
             EXPECT_EQ(par(5).iMaximum(), 9000);
             EXPECT_EQ(par(1).iMaximum(), 5);
             EXPECT_EQ(par(23).sName(), QStringLiteral("CTRL"));
         }},
        {"function set given again: its functions go to the first",
         [](QString t) { return t.replace(QStringLiteral("Set0Function=0 = Zero\n"), QStringLiteral("Set0Function=0 = Zero\nSetNumber=2\nSet2Function=2 = Again\nSet2Function=7 = Seven\n")); },
         {QStringLiteral("GetFunctionSets|Item: SetNumber, Value: 2, Section: PARAMETERFUNCTIONSETS1"),
          QStringLiteral("GetFunctionSets|Item: Set2Function, Value: 2 = Again, Section: PARAMETERFUNCTIONSETS1")},
         [] {
             // The reopened set 2 adds to the first: value 2 is reported as a duplicate and keeps
             // "2 = Speed", while the new value 7 is added.
             gParamSet->setLanguage(1);
             EXPECT_EQ(gParamSet->FunctionTerm(8193, 2), QStringLiteral("2 = Speed"));
             EXPECT_EQ(gParamSet->FunctionTerm(8193, 5), QStringLiteral("5 = Position"));
             EXPECT_EQ(gParamSet->FunctionTerm(8193, 7), QStringLiteral("7 = Seven"));
         }},
        {"function value given again with another sign",
         [](QString t) { return t.replace(QStringLiteral("Set0Function=0 = Zero\n"), QStringLiteral("Set0Function=0 = Zero\nSet0Function=-0 = Minus zero\n")); },
         {QStringLiteral("GetFunctionSets|Item: Set0Function, Value: -0 = Minus zero, Section: PARAMETERFUNCTIONSETS1")},
         [] {
             // -0 reads as the same value as 0, so the first text is kept.
             gParamSet->setLanguage(1);
             EXPECT_EQ(gParamSet->colFunctionSets().item(QStringLiteral("0")).item(QStringLiteral("0")), QStringLiteral("0 = Zero"));
         }},
        {"language given again",
         [](QString t) { return t.replace(QStringLiteral("Language1=English\n"), QStringLiteral("Language1=English\nLanguage1=Again\n")); },
         {QStringLiteral("GetLanguages|Item: Language1, Value: Again")},
         [] {
             ASSERT_EQ(gParamSet->colLanguages().count(), 2);
             EXPECT_EQ(gParamSet->colLanguages().item(QStringLiteral("1")).Value(), QStringLiteral("English"));
         }},
        {"device type given again drops that block silently after its report",
         [](QString t) {
             return t.replace(QStringLiteral("[DESCRIPTIONS0]"),
                              QStringLiteral("[DEVICETYPES]\nDev7Code=7\nDev7Name=First\nDev7Code=7\nDev7Name=Second\n"
                                             "Dev7Current=9 A\nDev8Code=8\nDev8Name=Other\n[DESCRIPTIONS0]"));
         },
         {QStringLiteral("GetDeviceTypes|Item: Dev7Code, Value: 7")},
         [] {
             // The base description has no device types, so the two here are 7 and 8. Dev7's
             // second block, including its current, is dropped without a box.
             ASSERT_EQ(gParamSet->colDeviceTypes().count(), 2);
             EXPECT_EQ(gParamSet->colDeviceTypes().item(QStringLiteral("7")).sName(), QStringLiteral("First"));
             EXPECT_EQ(gParamSet->colDeviceTypes().item(QStringLiteral("7")).sCurrent(), QString());
             EXPECT_EQ(gParamSet->colDeviceTypes().item(QStringLiteral("8")).sName(), QStringLiteral("Other"));
         }},
        {"device default given again",
         [](QString t) { return t.replace(QStringLiteral("[DESCRIPTIONS0]"), QStringLiteral("[DEVDEPINIVALUES]\nP5_0001=4000\nP5_0001=4500\n[DESCRIPTIONS0]")); },
         {QStringLiteral("GetDevDepInitVals|Item: P5_0001, Value: 4500")},
         [] {
             gParamSet->setDeviceType(1);
             EXPECT_EQ(par(5).iInitValue(), 4000);
         }},
        // The inscriptions are read along but published nowhere: the reports
        // show where the items after the one given again went.
        {"inscription set given again: its labels find no set",
         [](QString t) {
             // After the duplicate SetNumber=3 no inscription set is open, so Label2 and the
             // OnText after it are each reported.
             return t.replace(QStringLiteral("[PRINTTITLESTARTS]"),
                              QStringLiteral("[INSCRIPTIONSETS1]\nSetNumber=3\nLabel1=First\nOnText=on\nSetNumber=3\n"
                                             "Label2=Second\nOnText=again\n[PRINTTITLESTARTS]"));
         },
         {QStringLiteral("GetInscriptionSets|Item: SetNumber, Value: 3, Section: INSCRIPTIONSETS1"),
          QStringLiteral("GetInscriptionSets|Item: Label2, Value: Second, Section: INSCRIPTIONSETS1"),
          QStringLiteral("GetInscriptionSets|Item: OnText, Value: again, Section: INSCRIPTIONSETS1")},
         [] {}},
        {"inscription label given again: the texts after it go to the first",
         [](QString t) {
             // OffText raises no box: it belongs to the first Label1.
             return t.replace(QStringLiteral("[PRINTTITLESTARTS]"),
                              QStringLiteral("[INSCRIPTIONSETS1]\nSetNumber=3\nLabel1=First\nOnText=on\nLabel1=Second\n"
                                             "OffText=off\n[PRINTTITLESTARTS]"));
         },
         {QStringLiteral("GetInscriptionSets|Item: Label1, Value: Second, Section: INSCRIPTIONSETS1")},
         [] {}},
        {"recorder source given again",
         [](QString t) { return t.replace(QStringLiteral("SelString1=Speed\n"), QStringLiteral("SelString1=Speed\nSelString01=Again\n")); },
         {QStringLiteral("GetRecorderSelStrings|Item: SelString01, Value: Again, Section: RECORDER SELSTRINGS1")},
         [] {
             gParamSet->setLanguage(1);
             ASSERT_EQ(gParamSet->colRecSelStrings().count(), 2);
             EXPECT_EQ(gParamSet->colRecSelStrings().item(QStringLiteral("1")).Value(), QStringLiteral("Speed"));
         }},
        {"print-title start given again",
         [](QString t) { return t.replace(QStringLiteral("Title2=100\n"), QStringLiteral("Title2=100\nTitle2=200\n")); },
         {QStringLiteral("GetPrintTitleStarts|Item: Title2, Value: 200")},
         [] {
             // The first start, 100, stays, so the second title still runs from 100 to the last
             // number, 990.
             const auto &titles = gParamSet->colPrintTitles();
             ASSERT_EQ(titles.count(), 2);
             EXPECT_EQ(titles.item(QStringLiteral("100")).iEnd(), 990);
         }},
        {"print title given again",
         [](QString t) { return t.replace(QStringLiteral("Title1=General\n"), QStringLiteral("Title1=General\nTitle1=Again\n")); },
         {QStringLiteral("GetPrintTitles|Item: Title1, Value: Again, Section: PRINTTITLES1")},
         [] {
             gParamSet->setLanguage(1);
             EXPECT_EQ(gParamSet->colPrintTitles().item(QStringLiteral("1")).sTitle(), QStringLiteral("General"));
         }},
        {"configuration string with a bad number",
         [](QString t) { return t.replace(QStringLiteral("frmAccDec/1/2"), QStringLiteral("frmAccDec/x/2")); },
         {QStringLiteral("GetConfigData|Configuration string:\r\nfrmAccDec/x/2")},
         [] {
             // The bad number is reported, yet the window name before it is still taken.
             EXPECT_EQ(par(1).sConfigWin(), QStringLiteral("frmAccDec"));
             EXPECT_EQ(par(5).sConfigWin(), QString()) << "a block without the item keeps the empty text";
         }},
        {"print-title starts after the titles",
         [](QString t) {
             // Moving the starts to the end of the file raises no box, so titles are assembled
             // only after the whole file is read. Title 1 ends at 99, one below the next start.
             t.replace(QStringLiteral("[PRINTTITLESTARTS]\nTitle1=1\nTitle2=100\n"), QString());
             return t + QStringLiteral("\n[PRINTTITLESTARTS]\nTitle1=1\nTitle2=100");
         },
         {},
         [] {
             const auto &titles = gParamSet->colPrintTitles();
             ASSERT_EQ(titles.count(), 2);
             EXPECT_EQ(titles.item(QStringLiteral("100")).sTitle(), QStringLiteral("Motor"));
             EXPECT_EQ(titles.item(QStringLiteral("1")).sTitle(), QStringLiteral("Allgemein"));
             EXPECT_EQ(titles.item(QStringLiteral("1")).iEnd(), 99);
             EXPECT_EQ(titles.item(QStringLiteral("100")).iEnd(), 990);
         }},
        {"a group without a title in one language",
         [](QString t) { return t.replace(QStringLiteral("Title2=Motor\n[PRINTTITLES1]"), QStringLiteral("[PRINTTITLES1]")); },
         {QStringLiteral("AssemblePrintTitles|")},
         [] { EXPECT_TRUE(gParamSet->colPrintTitles().isEmpty()); }},
    };
    // One set file per case from 910 to 935: the tests run at once and share
    // the program's folder, so no other test takes one of these numbers.
    int setNo = 910;
    // A fresh set per case keeps one case's leftovers from hiding another's expectations.
    for (const LineErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        gParamSet = std::make_unique<clsParamSet>();
        const QString text = c.edit(baseDescription(setNo));
        // If the search text was not found, replace leaves the text unchanged and the case would
        // test nothing, so this assertion catches that.
        ASSERT_NE(text, baseDescription(setNo));
        TestSetFile file(setNo, text);
        {
            ScriptedPromptInstaller prompt;
            // One OK is queued for each expected report, so every box is answered in order.
            for (int i = 0; i < c.reports.size(); ++i)
                prompt->answerMsgBox(Mb::OK);
            // A group without a title leaves language 0 without print titles.
            if (QString::fromLatin1(c.name).startsWith(QLatin1String("a group")))
                prompt->answerMsgBox(Mb::OK);
            EXPECT_TRUE(gParamSet->ReadParIniFile(setNo));
            const auto calls = prompt->calls(ScriptedPrompt::Kind::MsgBox);
            // Only the first reports are compared; boxes beyond them are allowed, such as the
            // group case's second one.
            ASSERT_GE(calls.size(), c.reports.size());
            for (int i = 0; i < c.reports.size(); ++i) {
                // Each expectation is split into the routine named after "in Module " and the text
                // the box must end with.
                const QStringList parts = c.reports.at(i).split(QLatin1Char('|'));
                EXPECT_TRUE(calls.at(i).text.contains(QStringLiteral("in Module ") + parts.at(0) + QStringLiteral(":")))
                    << calls.at(i).text.toStdString();
                EXPECT_TRUE(calls.at(i).text.endsWith(parts.at(1))) << calls.at(i).text.toStdString();
            }
            c.check();
        }
        ++setNo;
    }
}

TEST_F(ParamSetLoad, LineSyntax)
{
    const QString text = baseDescription(936)
                             .replace(QStringLiteral("Name=MODE"), QStringLiteral("  Name  = Mode ; not a comment   "))
                             .replace(QStringLiteral("[DESCRIPTIONS0]"), QStringLiteral("\t[PARAMETERS]\n/* comment\n[ descriptions ]"))
                             .replace(QStringLiteral("[DESCRIPTIONS1]"), QStringLiteral("no item here\n[DESCRIPTIONS1]"));
    TestSetFile file(936, text);
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(gParamSet->ReadParIniFile(936));
    EXPECT_TRUE(prompt->calls().isEmpty());
    // The key's blanks and the value's trailing blanks are dropped, but one leading blank and the
    // semicolon text stay in the value.
    EXPECT_EQ(par(1).sName(), QStringLiteral(" Mode ; not a comment"));
    EXPECT_EQ(par(5).sDescription(), QStringLiteral("H\u00f6chstdrehzahl"));
    EXPECT_EQ(par(23).iFuncSet(), 0);
    // A parameter without an inscription set reads -1.
    EXPECT_EQ(par(23).iInscrSet(), -1);
    EXPECT_EQ(par(1).iObjIdx(), 8193);
}

// One checksum scenario: the line written after [CHECKSUM], the queued answers, the expected start
// of each question, and whether the new set ends up loaded.
struct ChecksumCase {
    const char *name;
    int checksumDelta;     // added to the correct sum; -1000: no "CHECKSUM=" on the line
    const char *line;      // the line after [CHECKSUM] when set
    QList<int> answers;
    QStringList texts;     // start of each question
    bool loaded;
};

TEST_F(ParamSetLoad, ChecksumQuestions)
{
    const QString wrongSum = QStringLiteral("Wrong checksum in ");
    const QString corrupted = QStringLiteral("Wrong check sum. File corrupted.\r\nContinue anyway?");
    const QString report = QStringLiteral("Error (");
    // A wrong sum first asks to try to continue. Answering No leads to the "Continue anyway?"
    // question, and only a second No refuses the set. A sum that is not a number raises an error
    // report first.
    const ChecksumCase cases[] = {
        {"wrong sum, try to continue", 1, nullptr, {Mb::Yes}, {wrongSum}, true},
        {"wrong sum, continue anyway", 1, nullptr, {Mb::No, Mb::Yes}, {wrongSum, corrupted}, true},
        {"wrong sum refused", 1, nullptr, {Mb::No, Mb::No}, {wrongSum, corrupted}, false},
        {"no sum on the line", 0, "Sum follows", {Mb::Yes}, {corrupted}, true},
        {"blanks before the sum", 0, "checksum=   %1", {}, {}, true},
        {"sum that is no number, OK", 0, "CHECKSUM=abc", {Mb::OK}, {report}, true},
        {"sum that is no number, refused", 0, "CHECKSUM=abc", {Mb::Cancel, Mb::No}, {report, corrupted}, false},
    };
    // A base set is loaded first, so a refused case can prove that set is still held whole.
    loadBase(940);
    int setNo = 941;
    for (const ChecksumCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The changed family tells a loaded new set apart from the base set.
        const QString text = baseDescription(setNo).replace(QStringLiteral("Test family"), QStringLiteral("Other family"));
        const int sum = TestSetFile::checksumOf(text);
        // The sum is kept to one byte, so a correct sum of 255 with delta 1 is written as 0, which
        // is still wrong. Given lines get the correct sum in place of %1.
        const QString line = c.line ? QString::fromLatin1(c.line).replace(QStringLiteral("%1"), QString::number(sum)) : QStringLiteral("CHECKSUM=%1").arg((sum + c.checksumDelta) % 256);
        TestSetFile file(setNo, text, line);
        {
            ScriptedPromptInstaller prompt;
            for (const int a : c.answers)
                prompt->answerMsgBox(a);
            EXPECT_EQ(gParamSet->ReadParIniFile(setNo), c.loaded);
            const auto calls = prompt->calls(ScriptedPrompt::Kind::MsgBox);
            ASSERT_EQ(calls.size(), c.texts.size());
            for (int i = 0; i < calls.size(); ++i)
                EXPECT_TRUE(calls.at(i).text.startsWith(c.texts.at(i))) << calls.at(i).text.toStdString();
            // The wrong-sum question must name the file's path.
            if (c.texts.value(0) == wrongSum) {
                EXPECT_TRUE(calls.at(0).text.contains(file.path()));
            }
            if (c.loaded) {
                EXPECT_EQ(gParamSet->sFamily(), QStringLiteral("Other family"));
                EXPECT_EQ(gParamSet->iParSetNo(), setNo);
            } else {
                expectBaseSetWhole(940);
            }
        }
        // Back to the base set for the next case.
        loadBase(940);
        ++setNo;
    }
}

// The set loaded before stays whole, but none of its values counts as read:
// they are the drive before's, not those of the drive whose set was asked for.
TEST_F(ParamSetLoad, MissingTruncatedOrRefusedFileKeepsThePreviousSetWhole)
{
    loadBase(950);
    // Every value is marked as read before the failed load, so the test can see that flag being
    // cleared.
    gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &p) { p->setFValueRead(true); });
    {
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        EXPECT_FALSE(gParamSet->ReadParIniFile(951));
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls().at(0).text, TestSetFile::pathOf(951) + QStringLiteral(" not found"));
        expectBaseSetWhole(950);
        // The failed load still clears every read flag, even though the parameters stay.
        gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &p) { EXPECT_FALSE(p->fValueRead()); });
    }
    {
        const QByteArray whole = TestSetFile::crlfBytes(baseDescription(952));
        // Half the bytes leave the file without its [CHECKSUM] line, so the load asks the same two
        // questions as a damaged sum.
        TestSetFile truncated(952, whole.left(whole.size() / 2));
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::Cancel);  // "CheckSumOk" report: no [CHECKSUM] line
        prompt->answerMsgBox(Mb::No);      // "Continue anyway?"
        EXPECT_FALSE(gParamSet->ReadParIniFile(952));
        ASSERT_EQ(prompt->calls().size(), 2);
        EXPECT_TRUE(prompt->calls().at(0).text.contains(QStringLiteral("CheckSumOk:")));
        EXPECT_TRUE(prompt->calls().at(0).text.endsWith(QStringLiteral("Try to continue?")));
        expectBaseSetWhole(950);
    }
    {
        // An empty file has no [CHECKSUM] line either.
        TestSetFile empty(953, QByteArray());
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::Cancel);
        prompt->answerMsgBox(Mb::No);
        EXPECT_FALSE(gParamSet->ReadParIniFile(953));
        expectBaseSetWhole(950);
    }
    {
        // After a failed attempt the set loaded before is read again, not taken as loaded.
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        // The file of set 950 is gone by now, so this box is the "not found" report. It proves the
        // failed attempt made the load read again instead of treating 950 as already held.
        EXPECT_FALSE(gParamSet->ReadParIniFile(950));
        EXPECT_EQ(prompt->calls().size(), 1);
        expectBaseSetWhole(950);
    }
}

TEST_F(ParamSetLoad, SameSetAgainIsNotRead)
{
    loadBase(955);
    // The values held came from the drive connected before.
    gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &p) { p->setFValueRead(true); });
    ScriptedPromptInstaller prompt;
    // The call succeeds without opening the missing file, which shows that a request for the set
    // already held skips the read.
    EXPECT_TRUE(gParamSet->ReadParIniFile(955));  // the file is gone
    EXPECT_TRUE(prompt->calls().isEmpty());
    expectBaseSetWhole(955);
    // Taken for a drive, the set holds none of its values yet.
    gParamSet->colParams().forEach([](const std::shared_ptr<clsParamTag> &p) { EXPECT_FALSE(p->fValueRead()); });
}

TEST_F(ParamSetLoad, SetNumberThatDoesNotFitThreeDigitsLoadsNoOtherSet)
{
    loadBase(960);
    // File 987 exists, so 9871 must not be cut down to three digits and load it.
    TestSetFile prefixFile(987, baseDescription(987));
    for (const int setNo : {9871, -5, 1000}) {
        SCOPED_TRACE(setNo);
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        EXPECT_FALSE(gParamSet->ReadParIniFile(setNo));
        ASSERT_EQ(prompt->calls().size(), 1);
        // Each number is reported as not found under its own path, and the set held before stays
        // whole.
        EXPECT_EQ(prompt->calls().at(0).text, TestSetFile::pathOf(setNo) + QStringLiteral(" not found"));
        expectBaseSetWhole(960);
    }
}

TEST_F(ParamSetLoad, GeneralValuesAFileLacksStayFromTheSetBefore)
{
    loadBase(965);
    // The FAMILY line is removed, so the family must stay from set 965 while the set number
    // changes.
    const QString text = baseDescription(966).replace(QStringLiteral("FAMILY=Test family\n"), QString());
    TestSetFile file(966, text);
    ScriptedPromptInstaller prompt;
    ASSERT_TRUE(gParamSet->ReadParIniFile(966));
    EXPECT_EQ(gParamSet->sFamily(), QStringLiteral("Test family"));
    EXPECT_EQ(gParamSet->iParSetNo(), 966);
    EXPECT_EQ(gParamSet->iVersion(), 7);
}

} // namespace
