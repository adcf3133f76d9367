/*
 * Tests how modDUtil reports the error currently being handled. Each test installs a
 * ScriptedPrompt that records every message box and answers with a preset button. The table test
 * throws a fault, catches it, and calls ShowError inside the handler, with or without an extra
 * value. It then checks the button returned, the single recorded text, the buttons asked for and
 * the empty title. Further tests cover Log10 reporting a bad argument and ShowWarning's plainer
 * box.
 */
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"

#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every error report must ask for these buttons, unlike a warning, which asks for OKOnly.
constexpr int ReportButtons = Mb::OKCancel | Mb::Exclamation | Mb::SystemModal;

// An invalid extra means ShowError is called without its second argument, so the report has no
// third line.
struct ReportCase {
    int language;
    std::function<void()> fault;
    QVariant extra;
    const char *expected;
};

TEST(ErrorReport, ComposesTheMessageOfTheCaughtError)
{
    // A worked case: the Overflow throw with extra 42 gives the header with number 6 and module
    // DoThing, then the error text, then 42. A std::runtime_error has no number of its own and is
    // reported as 5 with its what() text. Language 2 changes only the header words.
    const ReportCase cases[] = {
        {1, [] { modDUtil::RaiseError(QStringLiteral("No answer")); }, QVariant(),
         "Error (10000) in Module DoThing:\r\nNo answer"},
        {1, [] { throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow)); }, QVariant(42),
         "Error (6) in Module DoThing:\r\nOverflow\r\n42"},
        {2, [] { throw RuntimeError(ErrNo::DivisionByZero, platformErrorText(ErrNo::DivisionByZero)); }, QVariant(),
         "Fehler (11) im Modul DoThing:\r\nDivision by zero"},
        {1, [] { throw std::runtime_error("bad thing"); }, QVariant(QStringLiteral("x")),
         "Error (5) in Module DoThing:\r\nbad thing\r\nx"},
    };
    for (const ReportCase &c : cases) {
        useLanguage(c.language);
        // A fresh installer for each case keeps calls() to this case's single prompt.
        ScriptedPromptInstaller prompt;
        // Cancel rather than OK shows that ShowError returns the prompt's answer.
        prompt->answerMsgBox(Mb::Cancel);
        int answer = 0;
        try {
            c.fault();
        } catch (...) {
            answer = c.extra.isValid() ? modDUtil::ShowError(QStringLiteral("DoThing"), c.extra)
                                       : modDUtil::ShowError(QStringLiteral("DoThing"));
        }
        EXPECT_EQ(answer, Mb::Cancel);
        ASSERT_EQ(prompt->calls().size(), 1);
        const ScriptedPrompt::Call &call = prompt->calls()[0];
        EXPECT_EQ(call.text, QString::fromLatin1(c.expected));
        EXPECT_EQ(call.buttons, ReportButtons);
        EXPECT_TRUE(call.title.isEmpty());
    }
    // Restores language 1 so later tests do not inherit the last case's language.
    useLanguage(1);
}

TEST(ErrorReport, WithoutExtraTheReportHasTwoLines)
{
    useLanguage(1);
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    int answer = 0;
    try {
        modDUtil::RaiseError(QStringLiteral("x"));
    } catch (...) {
        answer = modDUtil::ShowError(QStringLiteral("P"));
    }
    EXPECT_EQ(answer, Mb::OK);
    // Without an extra, the text splits at CRLF into just the header and the message.
    EXPECT_EQ(prompt->calls()[0].text.split(QStringLiteral("\r\n")).size(), 2);
}

TEST(ErrorReport, Log10OfZeroReportsAndReturnsTheLowestValue)
{
    useLanguage(1);
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    // Log10(0) reports under module Log10 with the argument as the extra line, then returns this
    // value instead of throwing.
    EXPECT_EQ(modDUtil::Log10(0), -3.402823E+38f);
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Error (5) in Module Log10:\r\nInvalid procedure call or argument\r\n0"));
    EXPECT_FLOAT_EQ(modDUtil::Log10(1000), 3.0f);
    // A valid argument shows nothing, so the count stays at one.
    EXPECT_EQ(prompt->calls().size(), 1);
}

TEST(ErrorReport, AWarningHasOnlyOK)
{
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    modDUtil::ShowWarning(QStringLiteral("Careful"), QStringLiteral("Title"));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly | Mb::Exclamation | Mb::SystemModal);
    EXPECT_EQ(prompt->calls()[0].title, QStringLiteral("Title"));
}

} // namespace
