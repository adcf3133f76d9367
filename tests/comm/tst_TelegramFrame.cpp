// The telegram codec: frames, acceptance, decoding and the byte routines.
#include "EngineRig.h"
#include "comm/clsTLComm.h"
#include "comm/CommAbortCode.h"
#include "comm/TelegramFrame.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

namespace {

// Builds a request record from its header fields and data. The ID keeps the record's default,
// which Parse copies into a matching answer (write.ID = 7 comes back as 7) and leaves at 0 in one
// that does not match.
clsTelegrDataV2 telegram(int16_t blkId, int16_t slave, uint16_t object, int16_t subIndex,
                         const QByteArray &sdo = {}, const QByteArray &pdo = {})
{
    clsTelegrDataV2 t;
    t.BlkId = blkId;
    t.Slave = slave;
    t.ObjIdx = object;
    t.SubIndex = subIndex;
    t.SdoData = sdo;
    t.PdoData = pdo;
    return t;
}

// The codec takes its bytes from Numkit, which the binding loads from the
// folder of the running program.
class TelegramFrameTest : public ::testing::Test {
protected:
    // Each test starts with default globals and language 1, so the diagnostic texts compared below
    // come out in the wording they expect. Filling learnt with -1 leaves every node without a
    // known process-data length until a Parse records one.
    void SetUp() override
    {
        ensureCoreApplication();
        resetGlobals();
        useLanguage(1);
        learnt.fill(-1);
    }
    // Per-node process-data lengths, indexed by node address (learnt[3] is node 3). Parse reads
    // them to split an answer that carries both kinds of data, and sets them from answers that
    // carry only process data.
    TelegramFrame::LearntLengths learnt;
};

TEST_F(TelegramFrameTest, EncodesRequests)
{
    struct Case {
        const char *what;
        clsTelegrDataV2 t;
        int node;
        const char *frame;
    };
    // Layout, traced from the first case: STX 02; LEN 06, counting the bytes from ADR through the
    // check byte; ADR 0x80 | node (81 for node 1); BLK_ID 01; the index little-endian (E6 23 for
    // 0x23E6); sub-index 00; check byte 41. PdoData goes out only with BLK_ID bit 0x08, as in the
    // broadcast, so with BLK_ID 02 the 99 is dropped.
    const Case cases[] = {
        {"SDO read of P998", telegram(1, 1, 0x23E6, 0), 1, "02 06 81 01 E6 23 00 41"},
        {"SDO write of FFFF to P999", telegram(2, 1, 0x23E7, 0, hex("FF FF")), 1, "02 08 81 02 E7 23 00 FF FF 4D"},
        {"broadcast: process data only, ADR of the node", telegram(8, 0, 0, 0, hex("AA"), hex("01 02")), 5,
         "02 05 85 08 01 02 89"},
        {"process-data read: no index", telegram(4, 1, 0, 0), 1, "02 03 81 04 84"},
        {"SDO data of a read is not sent", telegram(1, 1, 0x6041, 0, hex("11 22")), 1, "02 06 81 01 41 60 00 A5"},
        {"process data only with bit 8", telegram(2, 1, 0x2001, 3, hex("05 00"), hex("99")), 1,
         "02 08 81 02 01 20 03 05 00 AE"},
        {"address from the node, not the record", telegram(1, 9, 0x23E6, 0), 0x7F, "02 06 FF 01 E6 23 00 3F"},
    };
    // Encode takes ADR from its second argument, not from the record's Slave: the last case gives
    // FF for node 0x7F although Slave is 9.
    for (const Case &c : cases) {
        gNodeAdr = c.node;
        EXPECT_EQ(TelegramFrame::Encode(c.t, gNodeAdr).toHex(' '), hex(c.frame).toHex(' ')) << c.what;
    }
}

TEST_F(TelegramFrameTest, RefusesWhatDoesNotFitInAByte)
{
    // The sub-index must fit one unsigned byte, so both 256 and -1 throw.
    EXPECT_THROW(TelegramFrame::Encode(telegram(1, 1, 0x2000, 256), 1), RuntimeError);
    EXPECT_THROW(TelegramFrame::Encode(telegram(1, 1, 0x2000, -1), 1), RuntimeError);
    // 249 data bytes after an index fill the length byte exactly; one more does not fit.
    EXPECT_EQ(TelegramFrame::Encode(telegram(2, 1, 0x2000, 0, QByteArray(249, 'x')), 1).at(1), char(255));
    // With 250 bytes, LEN would be 1 (ADR) + 1 (BLK_ID) + 3 (index and sub-index) + 250 + 1 (check
    // byte) = 256.
    try {
        TelegramFrame::Encode(telegram(2, 1, 0x2000, 0, QByteArray(250, 'x')), 1);
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::InvalidCall);
    }
    // Without an index (BLK_ID 8), 255 - 3 = 252 process-data bytes fit, so 253 throws.
    EXPECT_EQ(TelegramFrame::Encode(telegram(8, 1, 0, 0, {}, QByteArray(252, 'x')), 1).at(1), char(255));
    EXPECT_THROW(TelegramFrame::Encode(telegram(8, 1, 0, 0, {}, QByteArray(253, 'x')), 1), RuntimeError);
}

TEST_F(TelegramFrameTest, AcceptsOrRejectsAnswersInOrder)
{
    gNodeAdr = 1;
    struct Case {
        const char *what;
        const char *frame;
        bool testAdr;
        int32_t code;  // 0: accepted
        QString text;
    };
    // An answer must carry the test bit 0x10 on the request's BLK_ID: 11 answers 01 and 12 answers
    // 02. The check byte is tested before the address: with ADR 82, the byte 4D fails against 4D ^
    // 81 ^ 82 = 4E, and only a frame fixed to 4E reaches the address test.
    const Case cases[] = {
        {"write acknowledgement", "02 06 81 12 E7 23 00 53", true, 0, {}},
        {"read answer", "02 08 81 11 E6 23 00 12 00 4D", true, 0, {}},
        {"no test bit", "02 08 81 01 E6 23 00 12 00 5D", true, CommAbortCode::NoTestBit,
         "Byte BLK_ID: Test Bit not altered"},
        {"wrong BCC before the address", "02 08 82 11 E6 23 00 12 00 4D", true, CommAbortCode::BadChecksum,
         "Byte BCC: Value: 0x4D, expected: 0x4E"},
        {"wrong address", "02 08 82 11 E6 23 00 12 00 4E", true, CommAbortCode::General,
         "Byte ADR: Value: 0x82, expected: 0x81"},
        {"address not tested on the telegram interface", "02 08 82 11 E6 23 00 12 00 4E", false, 0, {}},
    };
    for (const Case &c : cases) {
        // testAdr false skips only the address comparison, so the last case passes with ADR 82 for
        // node 1.
        const auto v = TelegramFrame::Accept(hex(c.frame), gNodeAdr, c.testAdr);
        EXPECT_EQ(v.accepted, c.code == 0) << c.what;
        EXPECT_EQ(v.code, c.code) << c.what;
        EXPECT_EQ(v.text, c.text) << c.what;
    }
}

TEST_F(TelegramFrameTest, ChecksTheHeaderFirst)
{
    // CheckHeader looks only at STX and LEN. STX must be 02, and 03 is the smallest accepted LEN,
    // the count of ADR, BLK_ID and check byte in "02 03 81 04 84".
    auto v = TelegramFrame::CheckHeader(hex("05 06"));
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.code, CommAbortCode::General);
    EXPECT_EQ(v.text, "Byte STX: Value: 0x05, expected: 0x02");
    for (const char *header : {"02 00", "02 01", "02 02"}) {
        v = TelegramFrame::CheckHeader(hex(header));
        EXPECT_FALSE(v.accepted) << header;
        EXPECT_EQ(v.code, CommAbortCode::General) << header;
    }
    EXPECT_TRUE(TelegramFrame::CheckHeader(hex("02 03")).accepted);
}

TEST_F(TelegramFrameTest, DecodesAndMatchesAnswers)
{
    clsTelegrDataV2 write = telegram(2, 1, 0x23E7, 0, hex("FF FF"));
    write.ID = 7;
    // A write acknowledgement (BLK_ID 12) carries no data, and the request's ID 7 is taken over
    // because object and sub-index match.
    auto d = TelegramFrame::Parse(hex("02 06 81 12 E7 23 00 53"), &write, learnt);
    EXPECT_TRUE(d.matches);
    EXPECT_EQ(d.answer.ID, 7);
    EXPECT_TRUE(d.answer.SdoData.isEmpty());
    EXPECT_TRUE(d.answer.PdoData.isEmpty());
    EXPECT_EQ(d.answer.BlkId, 0x12);

    const clsTelegrDataV2 read = telegram(1, 1, 0x23E6, 0);
    d = TelegramFrame::Parse(hex("02 08 81 11 E6 23 00 12 00 4D"), &read, learnt);
    EXPECT_TRUE(d.matches);
    EXPECT_EQ(d.answer.SdoData, hex("12 00"));
    // Value bytes are little-endian: 12 00 reads as 18.
    EXPECT_EQ(clsTLComm::StrToLong(d.answer.SdoData, 2), 18);

    // An answer for another object is no answer to this request; it keeps ID 0.
    d = TelegramFrame::Parse(readAnswer(0x23E5, 0, hex("01 00")), &write, learnt);
    EXPECT_FALSE(d.matches);
    EXPECT_EQ(d.answer.ID, 0);

    // An error answer has 3 in the low two bits of BLK_ID and carries the four-byte abort code
    // little-endian, so 00 00 04 05 is 0x05040000. It still matches the read it answers.
    d = TelegramFrame::Parse(errorAnswer(0x23E6, 0, 0x05040000), &read, learnt);
    EXPECT_TRUE(d.matches);
    EXPECT_EQ(d.answer.BlkId & 3, 3);
    EXPECT_EQ(d.answer.SdoData, hex("00 00 04 05"));
    EXPECT_EQ(clsTLComm::StrToLong(d.answer.SdoData, 4), 0x05040000);
}

TEST_F(TelegramFrameTest, SplitsProcessDataOnceTheLengthIsLearnt)
{
    const clsTelegrDataV2 request = telegram(5, 3, 0x2010, 0);
    // BLK_ID 5 asks for SDO and process data. readAnswer builds a plain read answer (BLK_ID 11)
    // from node 3 with five data bytes.
    const QByteArray combined = readAnswer(0x2010, 0, hex("34 12 AA BB CC"), 3);
    QByteArray both = combined;
    // Setting bit 0x04 marks process data in the answer. The last byte is then XORed with 11 and
    // 15, which keeps an XOR check byte valid.
    both[3] = char(0x15);
    both[both.size() - 1] = char(both.back() ^ 0x11 ^ 0x15);

    // With learnt[3] still -1, Parse returns an error answer and puts all five bytes in PdoData.
    auto d = TelegramFrame::Parse(both, &request, learnt);
    EXPECT_EQ(d.message, "Separating Point unknown (SDO and PDO data received)");
    EXPECT_EQ(d.answer.BlkId, 3);
    EXPECT_EQ(clsTLComm::StrToLong(d.answer.SdoData, 4), CommAbortCode::DataMismatch);
    EXPECT_EQ(d.answer.PdoData, hex("34 12 AA BB CC"));

    const clsTelegrDataV2 pdoRead = telegram(4, 3, 0, 0);
    // A process-data-only answer (BLK_ID 14) from node 3 with three bytes sets learnt[3] to 3.
    d = TelegramFrame::Parse(frameOf({0x02, 0x06, 0x83, 0x14, 0xAA, 0xBB, 0xCC}), &pdoRead, learnt);
    EXPECT_EQ(d.answer.PdoData, hex("AA BB CC"));
    EXPECT_TRUE(d.matches);
    EXPECT_EQ(learnt[3], 3);

    // The split counts from the end: of 34 12 AA BB CC, the last three bytes are process data and
    // the first two are SDO.
    d = TelegramFrame::Parse(both, &request, learnt);
    EXPECT_TRUE(d.message.isEmpty());
    EXPECT_EQ(d.answer.SdoData, hex("34 12"));
    EXPECT_EQ(d.answer.PdoData, hex("AA BB CC"));

    // Fewer data bytes than the learnt process data cannot be split.
    learnt[3] = 9;
    // Nine learnt bytes against five received cannot be split, and Parse throws.
    EXPECT_THROW(TelegramFrame::Parse(both, &request, learnt), RuntimeError);
}

TEST_F(TelegramFrameTest, DataNobodyAskedForBecomeAnErrorAnswer)
{
    const clsTelegrDataV2 write = telegram(2, 1, 0x2001, 0);
    // This write acknowledgement carries a data byte after its sub-index, so Parse turns it into
    // an error answer.
    const auto d = TelegramFrame::Parse(frameOf({0x02, 0x07, 0x81, 0x12, 0x01, 0x20, 0x00, 0x55}), &write, learnt);
    EXPECT_EQ(d.message, "Unexpected Return of Data");
    EXPECT_EQ(d.answer.BlkId, 3);
    EXPECT_EQ(clsTLComm::StrToLong(d.answer.SdoData, 4), CommAbortCode::DataMismatch);
}

TEST_F(TelegramFrameTest, AnAnswerTooShortForItsIndexCannotBeDecoded)
{
    const clsTelegrDataV2 read = telegram(1, 1, 0x2001, 0);
    // LEN 04 leaves room for ADR, BLK_ID, one byte and the check byte. BLK_ID 11 announces three
    // bytes of index and sub-index, so Parse throws.
    EXPECT_THROW(TelegramFrame::Parse(frameOf({0x02, 0x04, 0x81, 0x11, 0x01}), &read, learnt), RuntimeError);
}

TEST_F(TelegramFrameTest, ConvertsValuesAndBytes)
{
    // StrToLong reads little-endian. FF FF stays 65535, while FF FF FF FF is -1. A length of 0
    // gives 0 whatever the bytes, and more than four bytes throws Overflow.
    EXPECT_EQ(clsTLComm::StrToLong(hex("FF FF"), 2), 65535);
    EXPECT_EQ(clsTLComm::StrToLong(hex("FF FF FF FF"), 4), -1);
    EXPECT_EQ(clsTLComm::StrToLong(hex("10 00 07"), 3), 0x070010);
    EXPECT_EQ(clsTLComm::StrToLong(QByteArray(), 0), 0);
    EXPECT_EQ(clsTLComm::StrToLong(hex("12 34"), 0), 0);
    try {
        clsTLComm::StrToLong(hex("01 02 03 04 05"), 5);
        FAIL() << "no overflow";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::Overflow);
    }

    // LongToStr writes the low bytes little-endian. A length above 4 still yields four bytes, and
    // 0 yields none.
    EXPECT_EQ(clsTLComm::LongToStr(-1, 2), hex("FF FF"));
    EXPECT_EQ(clsTLComm::LongToStr(0x06070010, 4), hex("10 00 07 06"));
    EXPECT_EQ(clsTLComm::LongToStr(0x06070010, 3), hex("10 00 07"));
    EXPECT_EQ(clsTLComm::LongToStr(0x06070010, 6), hex("10 00 07 06"));
    EXPECT_TRUE(clsTLComm::LongToStr(5, 0).isEmpty());

    QByteArray out;
    // StrToBytes copies the first length bytes. With length 0 it leaves a single 00, while
    // BytesToStr returns an empty array.
    clsTLComm::StrToBytes(hex("01 02 03"), 2, out);
    EXPECT_EQ(out, hex("01 02"));
    clsTLComm::StrToBytes(hex("01 02 03"), 0, out);
    EXPECT_EQ(out, hex("00"));
    EXPECT_EQ(clsTLComm::BytesToStr(hex("01 02 03"), 2), hex("01 02"));
    EXPECT_TRUE(clsTLComm::BytesToStr(hex("01 02 03"), 0).isEmpty());
    clsTLComm::LongToBytes(0x1234, 2, out);
    EXPECT_EQ(out, hex("34 12"));

    // 0x41 is the XOR of 02^06^81^01^E6^23^00, the check byte of the P998 read frame.
    EXPECT_EQ(clsTLComm::GetChecksum(QByteArray()), 0);
    EXPECT_EQ(clsTLComm::GetChecksum(hex("02 06 81 01 E6 23 00")), 0x41);
}

// This test has no fixture, so it sets the language itself. An event number with no text of its
// own comes back as "Comm Event" and the number.
TEST(TLCommBytes, DiagnosticTexts)
{
    useLanguage(1);
    EXPECT_EQ(clsTLComm::HexDump(hex("02 06 81")), "0x02 0x06 0x81");
    EXPECT_EQ(clsTLComm::HexDump(hex("AB")), "0xAB");
    EXPECT_EQ(clsTLComm::MismatchText("STX", 0x05, 0x02), "Byte STX: Value: 0x05, expected: 0x02");
    EXPECT_EQ(clsTLComm::CommEventText(1009), "Parity Error");
    EXPECT_EQ(clsTLComm::CommEventText(1003), "Comm Event 1003");
}

} // namespace
