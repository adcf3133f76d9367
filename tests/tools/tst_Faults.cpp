/*
 * Tests fault injection for the virtual drive. FaultRules parses rule text, and match returns the
 * rules that a request telegram triggers. shapeAnswer then turns an answer telegram into timed
 * byte chunks according to those rules. Rules select by object index and subindex, control byte,
 * written data, occurrence, count and seeded probability. Malformed rule text throws
 * std::invalid_argument. Shaped frames are compared byte for byte with the codec's encoding.
 */
#include "tools/virtual-drive/Faults.h"

#include <gtest/gtest.h>

using namespace vdrive;

namespace {

const Telegram Answer{0x81, 0x11, 0x23E6, 0, {0x12, 0x00}};
// Answer as encoded: start byte, a length byte counting what follows it, address, control byte,
// index low byte first, subindex, data, then a block check that is the XOR of all earlier bytes
// (0x02^0x08^0x81^0x11^0xE6^0x23^0x00^0x12^0x00 = 0x4D).
const Bytes AnswerFrame{0x02, 0x08, 0x81, 0x11, 0xE6, 0x23, 0x00, 0x12, 0x00, 0x4D};

// The rule is matched against a read of the same object, so a rule without selectors applies. The
// generator is seeded with 1 so random bytes repeat from run to run. The quiet time a fault asks
// for comes back through silence when a pointer is given.
std::vector<Chunk> shapeWith(const std::string &rule, int64_t *silence = nullptr, const Telegram &answer = Answer)
{
    FaultRules rules;
    rules.add(rule);
    std::mt19937 noise(1);
    int64_t silent = 0;
    const auto chunks = shapeAnswer(answer, rules.match(Telegram{0x81, 0x01, 0x23E6, 0, {}}), noise, silent);
    if (silence)
        *silence = silent;
    return chunks;
}

}

TEST(Faults, ShapeTheAnswerOnTheWire)
{
    EXPECT_TRUE(shapeWith("drop").empty());
    int64_t silence = 0;
    // silence sends nothing, as drop does, but also reports how long the line stays quiet.
    EXPECT_TRUE(shapeWith("silence ms=500", &silence).empty());
    EXPECT_EQ(silence, 500);

    auto chunks = shapeWith("delay ms=250");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].offsetMs, 250);
    EXPECT_EQ(chunks[0].bytes, AnswerFrame);

    chunks = shapeWith("truncate bytes=4");
    EXPECT_EQ(chunks[0].bytes, Bytes(AnswerFrame.begin(), AnswerFrame.begin() + 4));

    chunks = shapeWith("duplicate");
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].bytes, AnswerFrame);

    chunks = shapeWith("bcc");
    // bcc inverts every bit of the check, so 0x4D becomes 0xB2.
    EXPECT_EQ(chunks[0].bytes.back(), 0x4D ^ 0xFF);

    chunks = shapeWith("stx");
    // The check is recomputed over the altered start byte, so the frame is faulty in its start
    // byte rather than its check.
    EXPECT_EQ(chunks[0].bytes[0], 0x05);
    EXPECT_EQ(chunks[0].bytes.back(), blockCheck(chunks[0].bytes.data(), chunks[0].bytes.size() - 1));

    chunks = shapeWith("adr");
    // adr turns address 0x81 into 0x82.
    EXPECT_EQ(chunks[0].bytes[2], 0x82);
    chunks = shapeWith("testbit");
    // testbit clears 0x10 from control byte 0x11, and the check follows it: 0x4D ^ 0x10 = 0x5D.
    EXPECT_EQ(chunks[0].bytes[3], 0x01);
    EXPECT_EQ(chunks[0].bytes.back(), 0x5D); // the rejected answer of the telegram format

    // A read's answer loses its data, a frame all the same; an
    // acknowledgement or a refusal has none to lose and stays as it is.
    chunks = shapeWith("nodata");
    ASSERT_EQ(chunks.size(), 1u);
    // The length byte drops from 8 to 6, and the check is recomputed: 0x4D ^ 0x08 ^ 0x06 ^ 0x12 =
    // 0x51.
    EXPECT_EQ(chunks[0].bytes, (Bytes{0x02, 0x06, 0x81, 0x11, 0xE6, 0x23, 0x00, 0x51}));
    const Telegram acknowledgement{0x81, 0x12, 0x23E7, 0, {}};
    const Telegram refusal{0x81, 0x13, 0x23E6, 0, {0x30, 0x00, 0x09, 0x06}};
    for (const Telegram &other : {acknowledgement, refusal})
        EXPECT_EQ(shapeWith("nodata", nullptr, other)[0].bytes, encode(other));

    chunks = shapeWith("garbage bytes=5");
    ASSERT_EQ(chunks[0].bytes.size(), AnswerFrame.size() + 5);
    EXPECT_EQ(Bytes(chunks[0].bytes.begin() + 5, chunks[0].bytes.end()), AnswerFrame);
    // The garbage avoids the start byte, so a reader cannot resynchronise inside it.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(chunks[0].bytes[i], Stx);

    chunks = shapeWith("split ms=80");
    ASSERT_EQ(chunks.size(), 2u);
    // split cuts after the start and length bytes and sends the rest 80 ms later.
    EXPECT_EQ(chunks[0].bytes, Bytes(AnswerFrame.begin(), AnswerFrame.begin() + 2));
    EXPECT_EQ(chunks[1].offsetMs, 80);
    EXPECT_EQ(chunks[1].bytes, Bytes(AnswerFrame.begin() + 2, AnswerFrame.end()));
}

TEST(Faults, RulesSelectByObjectControlByteOccurrenceAndCount)
{
    FaultRules rules;
    // nth and count apply to this rule's own matches. Only requests on 0x23E6 count, so its 2nd
    // and 3rd occurrences (positions 2 and 3) hit, and the 4th does not.
    const int byObject = rules.add("drop obj=0x23E6 nth=2 count=2");
    // Matches only the write, at position 4, by its control byte.
    rules.add("bcc blk=0x02");
    const Telegram p998{0x81, 0x01, 0x23E6, 0, {}};
    const Telegram p999{0x81, 0x01, 0x23E7, 0, {}};
    const Telegram write{0x81, 0x02, 0x23E7, 0, {0xFF, 0xFF}};
    std::vector<size_t> matches;
    for (const Telegram &t : {p998, p999, p998, p998, write, p998})
        matches.push_back(rules.match(t).size());
    EXPECT_EQ(matches, (std::vector<size_t>{0, 0, 1, 1, 1, 0}));
    EXPECT_TRUE(rules.clear(byObject));
    // An id already cleared is unknown, so clearing it again returns false.
    EXPECT_FALSE(rules.clear(byObject));
    EXPECT_TRUE(rules.match(p998).empty());
}

TEST(Faults, DataSelectsOneValueWrittenAndCountsOnlyItsRequests)
{
    const Telegram requests[] = {
        {0x81, 0x02, 0x6040, 0, {0x06, 0x00}},
        {0x81, 0x02, 0x6040, 0, {0x0F, 0x00}},
        {0x81, 0x02, 0x6040, 0, {0x06, 0x00}}, // an earlier step resent
        {0x81, 0x02, 0x6040, 0, {0x0F, 0x00}},
        {0x81, 0x02, 0x607A, 0, {0x0F, 0x00, 0x00, 0x00}},
        {0x81, 0x02, 0x6071, 0, {0x0F, 0x00}},
        {0x81, 0x01, 0x6040, 0, {0x0F, 0x00}}, // a read, however its data look
        {0x81, 0x08, 0x0000, 0, {0x0F, 0x00}}, // process data
    };
    struct Row {
        const char *rule;
        const char *hits; // one mark per request: x matched
    };
    // Data must equal the written value exactly, with no prefix match, and hex case does not
    // matter. Reads and process data never match, whatever their data. nth counts only requests
    // whose data matched, so nth=2 hits the second 0F00 write to 0x6040.
    const Row rows[] = {
        {"drop obj=0x6040.0 data=0F00 count=1", ".x......"},
        {"drop obj=0x6040 data=0f00 nth=2", "...x...."},
        {"drop data=0F00", ".x.x.x.."},
        {"drop data=0F000000", "....x..."},
        {"drop data=0F", "........"},
        {"drop data=0600 blk=0x02", "x.x....."},
    };
    for (const Row &row : rows) {
        FaultRules rules;
        rules.add(row.rule);
        std::string hits;
        for (const Telegram &request : requests)
            hits += rules.match(request).empty() ? '.' : 'x';
        EXPECT_EQ(hits, row.hits) << row.rule;
    }
}

TEST(Faults, SeededProbabilityRepeats)
{
    const auto pattern = [] {
        FaultRules rules;
        rules.add("drop prob=0.5 seed=7");
        std::string hits;
        for (int i = 0; i < 40; ++i)
            hits += rules.match(Telegram{0x81, 0x01, 0x2001, 0, {}}).empty() ? '.' : 'x';
        return hits;
    };
    const std::string first = pattern();
    // A fresh FaultRules with seed=7 draws the same pattern, and 40 draws at 0.5 yield both
    // outcomes.
    EXPECT_EQ(first, pattern());
    EXPECT_NE(first.find('x'), std::string::npos);
    EXPECT_NE(first.find('.'), std::string::npos);
}

TEST(Faults, RefuseBadRules)
{
    FaultRules rules;
    // Covers an empty rule, an unknown kind, nth counted from 1, a probability above 1, a key
    // without a value, an unknown key and a non-numeric value. It also covers data that is empty,
    // has an odd number of digits, is not hex or carries a 0x prefix.
    for (const char *bad : {"", "explode", "drop nth=0", "drop prob=2", "delay ms", "drop colour=red", "abort code=x",
                            "drop data=", "drop data=0F0", "drop data=0G00", "drop data=0x0F"})
        EXPECT_THROW(rules.add(bad), std::invalid_argument) << bad;
}
