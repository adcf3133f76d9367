// What the feedback window computes without widgets: the line count in one
// or two parameters, the feedback-required rule, the estimation's request.
#include "motorcfg/FeedbackSettings.h"
#include "platform/RuntimeError.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(FeedbackSettings, LineCountIsOneParameterBeforeTheSplitVersionAndTwoFromIt)
{
    struct Case {
        int32_t swVersion;
        int32_t count;
        int16_t p69;
        int16_t p70;
        bool p69Written;
    };
    const Case cases[] = {
        {3100, 12345, 1, 2345, true},
        {3120, 123456, 12, 3456, true},
        {3120, 9999, 0, 9999, true},
        {3120, 10000, 1, 0, true},
        {3099, 12345, 0, 12345, false},  // P70 holds the whole count
        {3000, 1024, 0, 1024, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "software " << c.swVersion << ", " << c.count << " lines");
        const FeedbackSettings::LineCountParts parts = FeedbackSettings::SplitLineCount(c.count, c.swVersion);
        EXPECT_EQ(parts.p70, c.p70);
        EXPECT_EQ(parts.p69.has_value(), c.p69Written);
        if (parts.p69) {
            EXPECT_EQ(*parts.p69, c.p69);
        }
        EXPECT_EQ(FeedbackSettings::LineCount(c.p69, c.p70, c.swVersion), c.count);
    }
    // Below the split version a cached P69 means nothing, read or not.
    EXPECT_EQ(FeedbackSettings::LineCount(7, 1024, 3099), 1024);
    EXPECT_EQ(FeedbackSettings::LineCount(std::nullopt, 1024, 3099), 1024);
    // A count made of a value not read is not known.
    EXPECT_EQ(FeedbackSettings::LineCount(std::nullopt, 2345, 3120), std::nullopt);
    EXPECT_EQ(FeedbackSettings::LineCount(1, std::nullopt, 3120), std::nullopt);
    EXPECT_EQ(FeedbackSettings::LineCount(1, std::nullopt, 3099), std::nullopt);
    // Quotient and remainder go towards zero.
    const FeedbackSettings::LineCountParts negative = FeedbackSettings::SplitLineCount(-12345, 3120);
    EXPECT_EQ(negative.p70, -2345);
    EXPECT_EQ(negative.p69, -1);
    // The parts of a count beyond the parameters' width stay whole, for the
    // apply list to refuse rather than cut.
    EXPECT_EQ(FeedbackSettings::SplitLineCount(400000000, 3120).p69, 40000);
    EXPECT_EQ(FeedbackSettings::SplitLineCount(40000, 3000).p70, 40000);
}

TEST(FeedbackSettings, TypedLineCountIsAWholeNumberInTheUsersFormat)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FeedbackSettings::ParseLineCount(QStringLiteral(" 123456 ")), 123456);
    EXPECT_EQ(FeedbackSettings::ParseLineCount(QStringLiteral("1024.5")), 1024);  // a half to the even one
    EXPECT_EQ(FeedbackSettings::ParseLineCount(QStringLiteral("1025.5")), 1026);
    EXPECT_EQ(FeedbackSettings::ParseLineCount(QStringLiteral("2147483647")), 2147483647);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FeedbackSettings::ParseLineCount(QStringLiteral("2048,4")), 2048);
    // A group separator is no number: 1.024 could mean either.
    EXPECT_THROW(FeedbackSettings::ParseLineCount(QStringLiteral("1.024")), RuntimeError);
    QLocale::setDefault(QLocale::c());

    const struct {
        const char *text;
        int number;
    } refused[] = {{"", ErrNo::TypeMismatch}, {"lines", ErrNo::TypeMismatch}, {"1,024", ErrNo::TypeMismatch},
                   {"2147483648", ErrNo::Overflow}, {"-3e9", ErrNo::Overflow}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.text);
        try {
            FeedbackSettings::ParseLineCount(QString::fromLatin1(r.text));
            ADD_FAILURE() << "taken";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), r.number);
        }
    }
}

TEST(FeedbackSettings, FeedbackIsRequiredBySynchronousMotorsAndClosedLoopModes)
{
    // -1: not read. Only what the values read show is required.
    const struct {
        int16_t motorType;
        int16_t controlMode;
        bool required;
    } cases[] = {{1, 0, true}, {1, 3, true}, {0, 0, false}, {0, 1, false}, {0, 2, true},
                 {0, 3, false}, {0, 4, true}, {0, 5, true}, {2, 1, true},
                 {1, -1, true}, {0, -1, false}, {-1, 2, false}, {-1, -1, false}};
    const auto held = [](int16_t value) { return value < 0 ? std::nullopt : std::optional<int16_t>(value); };
    for (const auto &c : cases)
        EXPECT_EQ(FeedbackSettings::FeedbackRequired(held(c.motorType), held(c.controlMode)), c.required)
            << "type " << c.motorType << ", mode " << c.controlMode;
}

TEST(FeedbackSettings, EstimationRequestsOnlyFromAnUnknownPolePosition)
{
    EXPECT_EQ(FeedbackSettings::EstimateRequest(0), std::optional<int16_t>(2));
    EXPECT_EQ(FeedbackSettings::EstimateRequest(3), std::optional<int16_t>(4));
    for (int16_t state : {1, 2, 4, 5, -1, 6})
        EXPECT_FALSE(FeedbackSettings::EstimateRequest(state).has_value()) << state;
    // Nothing is requested from a state not read.
    EXPECT_FALSE(FeedbackSettings::EstimateRequest(std::nullopt).has_value());
}

TEST(FeedbackSettings, ListEntriesSplitAtTildesWithALineBreakCountingTwice)
{
    EXPECT_EQ(FeedbackSettings::ListEntries(QStringLiteral("(P107 not available)")),
              QStringList({"(P107 not available)"}));
    EXPECT_EQ(FeedbackSettings::ListEntries(QStringLiteral("a~b")), QStringList({"a", "b"}));
    EXPECT_EQ(FeedbackSettings::ListEntries(QStringLiteral("a\r\nb")), QStringList({"a", "", "b"}));
}

} // namespace
