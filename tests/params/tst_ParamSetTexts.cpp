/*
 * Tests the texts a parameter set yields after reading a description file: per-language
 * descriptions, function terms, formatted values, what happens when a language has no texts, and
 * device-dependent initial values. Each test starts from a fresh global clsParamSet, created in
 * SetUp after the environment, the globals, language 1 and the C locale are set up; TearDown
 * restores the C locale and destroys the set. The load helper writes a file for a set number,
 * reads it with ReadParIniFile and requires that the read raised no prompt. Parameters are looked
 * up by object index, which is the parameter number plus 8192.
 */
#include "params/clsParamSet.h"
#include "services/globals.h"

#include "DescriptionFiles.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

clsParamTag &par(int parNum)
{
    // The key is the object index as a decimal string, so par(120) looks up "8312". The result is
    // dereferenced, so the parameter must be in the loaded set.
    return *gParamSet->colParams().item(QString::number(parNum + 8192));
}

class ParamSetTexts : public testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        resetGlobals();
        useLanguage(1);
        QLocale::setDefault(QLocale::c());
        // A new set for each test keeps the language and values that one test sets from reaching
        // the next.
        gParamSet = std::make_unique<clsParamSet>();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        gParamSet.reset();
    }

    void load(int setNo, const QString &text)
    {
        TestSetFile file(setNo, text);
        // Prompts raised during the read are recorded by the scripted prompt, and the assertion
        // below prints the text of the first one if any was raised.
        ScriptedPromptInstaller prompt;
        ASSERT_TRUE(gParamSet->ReadParIniFile(setNo));
        ASSERT_TRUE(prompt->calls().isEmpty()) << prompt->calls().value(0).text.toStdString();
    }
};

TEST_F(ParamSetTexts, DescriptionsFollowTheLanguageAndKeepTheLastOne)
{
    load(970, baseDescription(970));
    EXPECT_EQ(gParamSet->Language(), 0);
    EXPECT_EQ(par(1).sDescription(), QStringLiteral("Betriebsart"));
    // P120 has no language-0 description, so a placeholder name is shown.
    EXPECT_EQ(par(120).sDescription(), QStringLiteral("Parameter 120"));
    gParamSet->setLanguage(1);
    EXPECT_EQ(gParamSet->Language(), 1);
    EXPECT_EQ(par(1).sDescription(), QStringLiteral("Operating Mode"));
    EXPECT_EQ(par(120).sDescription(), QStringLiteral("Frequency"));
    gParamSet->setLanguage(0);
    // After switching back to language 0, P120 keeps the last description it had, the language-1
    // one.
    EXPECT_EQ(par(120).sDescription(), QStringLiteral("Frequency"));
    EXPECT_EQ(par(23).sDescription(), QStringLiteral("Parameter 23"));
}

TEST_F(ParamSetTexts, FunctionTermsInBothLanguages)
{
    // Before any file is read there are no terms, so only the bare value is returned.
    EXPECT_EQ(gParamSet->FunctionTerm(8193, 2), QStringLiteral("2")) << "before any load";
    load(971, baseDescription(971));
    struct Case {
        int16_t lang;
        int objIdx;
        int value;
        const char *text;
    };
    // A value without a term, such as 3, and an unknown object index, such as 9999, both give the
    // bare number.
    const Case cases[] = {
        {0, 8193, 2, "2 = Drehzahl"}, {1, 8193, 2, "2 = Speed"}, {1, 8193, 5, "5 = Position"},
        {1, 8193, 3, "3"}, {1, 9999, 2, "2"},
        // P23 has no FUNCTIONSET item: it is shown through set 0.
        {0, 8215, 0, "0 = Null"}, {1, 8215, 0, "0 = Zero"}, {1, 8215, 1, "1"},
    };
    for (const Case &c : cases) {
        gParamSet->setLanguage(c.lang);
        EXPECT_EQ(gParamSet->FunctionTerm(c.objIdx, c.value), QString::fromUtf8(c.text)) << c.lang << " " << c.objIdx << " " << c.value;
    }
    EXPECT_EQ(gParamSet->colRecSelStrings().item(QStringLiteral("1")).Value().toString(), QStringLiteral("Speed"));
    EXPECT_EQ(gParamSet->colPrintTitles().item(QStringLiteral("1")).sTitle(), QStringLiteral("General"));
}

TEST_F(ParamSetTexts, FormattedValues)
{
    load(972, baseDescription(972));
    struct Case {
        int par;
        int16_t value;
        int16_t digits;
        int16_t lang;
        const char *locale;
        const char *text;
    };
    // Digits scales the value and the separator follows the default locale: 1234 with 2 digits
    // gives 12.34, or 12,34 under de_DE. A digits value of -1 gives the 16-bit value in hex, so -5
    // becomes 0xFFFB.
    const Case cases[] = {
        {120, 1234, 2, 1, "C", "12.34 Hz"},
        {120, 1234, 2, 1, "de_DE", "12,34 Hz"},
        {120, -5, 1, 1, "C", "-0.5 Hz"},
        {120, 12345, 1, 1, "en_US", "1234.5 Hz"},
        {5, 3000, 0, 1, "C", "3000 rpm"},
        {1, 2, 0, 0, "C", "2 = Drehzahl"},
        {1, 4, 0, 1, "C", "4"},
        {120, -5, -1, 1, "C", "[0xFFFB]"},
        {120, 255, -1, 1, "C", "[0xFF]"},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        gParamSet->setLanguage(c.lang);
        par(c.par).setIValue(c.value);
        // Without this flag the value would be shown as not read.
        par(c.par).setFValueRead(true);
        par(c.par).setIDigits(c.digits);
        EXPECT_EQ(gParamSet->FormatedParamValue(c.par + 8192), QString::fromUtf8(c.text)) << c.text;
    }
    // A value the drive did not give is shown as none.
    par(5).setFValueRead(false);
    EXPECT_EQ(gParamSet->FormatedParamValue(5 + 8192), QStringLiteral("not read"));
    // P77 is not in the set, so a placeholder is returned.
    EXPECT_EQ(gParamSet->FormatedParamValue(8192 + 77), QStringLiteral("###"));
}

TEST_F(ParamSetTexts, LanguageWithoutTextsKeepsThePublishedOnes)
{
    // Renaming the language-0 sections leaves language 0 with no function sets, recorder strings
    // or print titles.
    const QString text = baseDescription(973)
                             .replace(QStringLiteral("[PARAMETERFUNCTIONSETS0]"), QStringLiteral("[UNUSED0]"))
                             .replace(QStringLiteral("[RECORDER SELSTRINGS0]"), QStringLiteral("[UNUSED1]"))
                             .replace(QStringLiteral("[PRINTTITLES0]"), QStringLiteral("[UNUSED2]"));
    TestSetFile file(973, text);
    ScriptedPromptInstaller prompt;
    // The read raises six message boxes, so six OK answers are queued; the last three name the
    // missing sections.
    for (int i = 0; i < 6; ++i)
        prompt->answerMsgBox(Mb::OK);
    gParamSet->setLanguage(1);  // the empty set before the load has no texts either
    ASSERT_TRUE(gParamSet->ReadParIniFile(973));
    gParamSet->setLanguage(0);
    const auto calls = prompt->calls(ScriptedPrompt::Kind::MsgBox);
    ASSERT_EQ(calls.size(), 6);
    EXPECT_EQ(calls.at(3).text, QStringLiteral("No Function Sets aviable."));
    EXPECT_EQ(calls.at(4).text, QStringLiteral("No Recorder Select Strings aviable."));
    EXPECT_EQ(calls.at(5).text, QStringLiteral("No Print Titles aviable."));
    EXPECT_EQ(gParamSet->Language(), 0);
    // The language-1 texts stay in use after switching to language 0, which has none.
    EXPECT_EQ(gParamSet->FunctionTerm(8193, 2), QStringLiteral("2 = Speed"));
    EXPECT_EQ(gParamSet->colRecSelStrings().item(QStringLiteral("0")).Value().toString(), QStringLiteral("Off"));
    EXPECT_EQ(gParamSet->colPrintTitles().item(QStringLiteral("100")).sTitle(), QStringLiteral("Motor"));
}

TEST_F(ParamSetTexts, DeviceTypeSetsDeviceDefaultsAndInitializeValuesTakesThem)
{
    // Keys such as P5_0007 tie an initial value to device code 7.
    const QString text = baseDescription(974).replace(
        QStringLiteral("[DESCRIPTIONS0]"),
        QStringLiteral("[DEVICETYPES]\nDev7Code=7\nDev7Name=KD 9\nDev7MaxCurrent=30 A\nDev7Current=15 A\n"
                       "[DEVDEPINIVALUES]\nP5_0007=2500\nP120-0007=-20\n[DESCRIPTIONS0]"));
    load(974, text);
    const clsDeviceTypeTag &device = gParamSet->colDeviceTypes().item(QStringLiteral("7"));
    EXPECT_EQ(device.sName(), QStringLiteral("KD 9"));
    EXPECT_EQ(device.sMaxCurrent(), QStringLiteral("30 A"));
    EXPECT_EQ(device.sCurrent(), QStringLiteral("15 A"));
    // Device 3 has no entry, so P5 keeps the initial value 3000 from the file.
    gParamSet->setDeviceType(3);
    EXPECT_EQ(par(5).iInitValue(), 3000);
    gParamSet->setDeviceType(7);
    EXPECT_EQ(gParamSet->DeviceType(), QStringLiteral("0007"));
    EXPECT_EQ(par(5).iInitValue(), 2500);
    EXPECT_EQ(par(120).iInitValue(), -20);
    EXPECT_EQ(par(1).iInitValue(), 2);
    gParamSet->InitializeValues();
    EXPECT_EQ(par(5).iValue(), 2500);
    EXPECT_EQ(gParamSet->Param(8193)->iValue(), 2);
    // P2 is not in the set, so asking for its index throws.
    EXPECT_THROW(gParamSet->Param(8194), RuntimeError);
}

} // namespace
