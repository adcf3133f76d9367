/*
 * Tests the frame codec and the stream reader. encode turns a Telegram into a start-byte frame,
 * and decode parses one back, refusing lengths that cannot hold the frame's fields. FrameReader
 * buffers bytes passed to feed, and next hands out items classed as Frame, BadCheck or Noise. next
 * returns nothing while only part of a frame is buffered, and it resynchronises on the next start
 * byte.
 */
#include "tools/virtual-drive/FrameCodec.h"

#include <gtest/gtest.h>

using namespace vdrive;

namespace {

// Each value is cast to uint8_t, so values above 255 wrap.
Bytes bytes(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<uint8_t>(v));
    return b;
}

struct WorkedFrame {
    const char *name;
    Telegram telegram;
    Bytes frame;
};

}

TEST(FrameCodec, EncodesAndDecodesTheWorkedFrames)
{
    const WorkedFrame cases[] = {
        {"read P998 at node 1", {0x81, 0x01, 0x23E6, 0, {}}, bytes({0x02, 0x06, 0x81, 0x01, 0xE6, 0x23, 0x00, 0x41})},
        {"answer 18", {0x81, 0x11, 0x23E6, 0, {0x12, 0x00}},
         bytes({0x02, 0x08, 0x81, 0x11, 0xE6, 0x23, 0x00, 0x12, 0x00, 0x4D})},
        {"write 0xFFFF to P999", {0x81, 0x02, 0x23E7, 0, {0xFF, 0xFF}},
         bytes({0x02, 0x08, 0x81, 0x02, 0xE7, 0x23, 0x00, 0xFF, 0xFF, 0x4D})},
        {"its acknowledgement", {0x81, 0x12, 0x23E7, 0, {}}, bytes({0x02, 0x06, 0x81, 0x12, 0xE7, 0x23, 0x00, 0x53})},
        {"process data read, no index", {0x81, 0x04, 0, 0, {}}, bytes({0x02, 0x03, 0x81, 0x04, 0x84})},
    };
    for (const WorkedFrame &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode(c.telegram), c.frame);
        const auto decoded = decode(c.frame);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->adr, c.telegram.adr);
        EXPECT_EQ(decoded->blk, c.telegram.blk);
        EXPECT_EQ(decoded->index, c.telegram.index);
        EXPECT_EQ(decoded->sub, c.telegram.sub);
        EXPECT_EQ(decoded->data, c.telegram.data);
    }
}

TEST(FrameCodec, RefusesWhatTheLengthByteCannotCarry)
{
    Telegram tooLong{0x81, 0x02, 0x2001, 0, Bytes(250, 0)};
    // 249 data bytes is the largest accepted, giving 1 start, 1 length, 5 header, 249 data and 1
    // check byte, 257 in all.
    EXPECT_THROW(encode(tooLong), std::length_error);
    tooLong.data.resize(249);
    EXPECT_EQ(encode(tooLong).size(), 257u);
    // An index telegram whose length byte leaves no room for the index.
    EXPECT_FALSE(decode(bytes({0x02, 0x03, 0x81, 0x01, 0x83})));
}

TEST(FrameReader, ResynchronisesOnTheStartByte)
{
    FrameReader reader;
    const Bytes good = bytes({0x02, 0x06, 0x81, 0x01, 0xE6, 0x23, 0x00, 0x41});
    Bytes badCheck = good;
    badCheck.back() = 0x42;
    Bytes stream = bytes({0xAA, 0x55});
    stream.insert(stream.end(), badCheck.begin(), badCheck.end());
    stream.insert(stream.end(), good.begin(), good.begin() + 3);
    reader.feed(stream.data(), stream.size());

    auto item = reader.next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, FrameReader::Kind::Noise);
    EXPECT_EQ(item->bytes, bytes({0xAA, 0x55}));
    item = reader.next();
    ASSERT_TRUE(item);
    // The first start byte opens the bad frame, and its wrong check is reported without the
    // frame's bytes.
    EXPECT_EQ(item->kind, FrameReader::Kind::BadCheck);
    // The rest of the bad frame is searched again for a start byte.
    item = reader.next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, FrameReader::Kind::Noise);
    EXPECT_EQ(item->bytes, Bytes(badCheck.begin() + 1, badCheck.end()));
    EXPECT_FALSE(reader.next()); // half a frame waits for the rest
    reader.feed(good.data() + 3, good.size() - 3);
    item = reader.next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, FrameReader::Kind::Frame);
    EXPECT_EQ(item->bytes, good);
    EXPECT_FALSE(reader.hasPartial());
}

TEST(FrameReader, TakesAStartByteWithAnImpossibleLengthAsNoise)
{
    FrameReader reader;
    // Length bytes of 2 cannot hold address, control byte and check. Each of the first two start
    // bytes is given up as noise until the third opens a valid frame.
    const Bytes stream = bytes({0x02, 0x02, 0x02, 0x03, 0x81, 0x04, 0x84});
    reader.feed(stream.data(), stream.size());
    auto item = reader.next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, FrameReader::Kind::Noise);
    item = reader.next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, FrameReader::Kind::Noise);
    item = reader.next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, FrameReader::Kind::Frame);
}
