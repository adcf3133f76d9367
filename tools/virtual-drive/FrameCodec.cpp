/*
 * Builds and reads the drive's frames: start byte, length, address, control byte, an index and sub
 * when the control byte calls for them, data, then an XOR block check. encode and decode convert
 * between Telegram and bytes; FrameReader cuts a byte stream into frames, noise and bad-check
 * items that decode can then take. hex and describe turn bytes and telegrams into log text.
 */
#include "tools/virtual-drive/FrameCodec.h"

#include <cstdio>
#include <stdexcept>

namespace vdrive {

// XOR over a whole valid frame, check byte included, gives 0.
uint8_t blockCheck(const uint8_t *bytes, std::size_t count)
{
    uint8_t check = 0;
    for (std::size_t i = 0; i < count; ++i)
        check ^= bytes[i];
    return check;
}

Bytes encode(const Telegram &telegram)
{
    // frame[1] is a placeholder, filled once the body is known.
    Bytes frame{Stx, 0, telegram.adr, telegram.blk};
    if (telegram.hasIndex()) {
        frame.push_back(static_cast<uint8_t>(telegram.index & 0xFF));
        frame.push_back(static_cast<uint8_t>(telegram.index >> 8));
        frame.push_back(telegram.sub);
    }
    frame.insert(frame.end(), telegram.data.begin(), telegram.data.end());
    // The length byte counts everything after itself, the block check included.
    const std::size_t length = frame.size() - 1;
    if (length > 255)
        throw std::length_error("telegram too long for its length byte");
    frame[1] = static_cast<uint8_t>(length);
    frame.push_back(blockCheck(frame.data(), frame.size()));
    return frame;
}

std::optional<Telegram> decode(const Bytes &frame)
{
    // The block check is not tested here; FrameReader does that. Five bytes is the shortest frame:
    // start, length, adr, blk, check.
    if (frame.size() < 5 || frame.size() != static_cast<std::size_t>(frame[1]) + 2)
        return std::nullopt;
    Telegram telegram;
    telegram.adr = frame[2];
    telegram.blk = frame[3];
    std::size_t dataStart = 4;
    if (telegram.hasIndex()) {
        if (frame.size() < 8)
            return std::nullopt;
        telegram.index = static_cast<uint16_t>(frame[4] | (frame[5] << 8));
        telegram.sub = frame[6];
        dataStart = 7;
    }
    telegram.data.assign(frame.begin() + static_cast<std::ptrdiff_t>(dataStart), frame.end() - 1);
    return telegram;
}

void FrameReader::feed(const uint8_t *bytes, std::size_t count)
{
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

// Returns one item per call, so callers loop until nullopt, which means more bytes are needed.
// Leading bytes before a start byte come back together as one noise item.
std::optional<FrameReader::Item> FrameReader::next()
{
    if (buffer_.empty())
        return std::nullopt;
    if (buffer_[0] != Stx) {
        std::size_t skip = 0;
        while (skip < buffer_.size() && buffer_[skip] != Stx)
            ++skip;
        Item noise{Kind::Noise, Bytes(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(skip))};
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(skip));
        return noise;
    }
    if (buffer_.size() < 2)
        return std::nullopt;
    const std::size_t length = buffer_[1];
    // Address, control byte and check need a length of at least 3.
    if (length < 3) {
        // No frame is that short: this start byte was noise.
        Item noise{Kind::Noise, Bytes{buffer_[0]}};
        buffer_.erase(buffer_.begin());
        return noise;
    }
    if (buffer_.size() < length + 2)
        return std::nullopt;
    Bytes frame(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length + 2));
    if (blockCheck(frame.data(), frame.size() - 1) == frame.back()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(frame.size()));
        return Item{Kind::Frame, std::move(frame)};
    }
    // Only the start byte is dropped, so a real frame starting inside the bad one is found on
    // later calls.
    buffer_.erase(buffer_.begin());
    return Item{Kind::BadCheck, std::move(frame)};
}

// Hands over the unfinished bytes and leaves the buffer empty.
Bytes FrameReader::takePartial()
{
    Bytes partial;
    partial.swap(buffer_);
    return partial;
}

// {0x0F, 0x00} gives "0F 00".
std::string hex(const Bytes &bytes)
{
    std::string text;
    char digits[4];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

std::string describe(const Telegram &telegram)
{
    char text[96];
    std::snprintf(text, sizeof text, "node %d blk 0x%02X", telegram.node(), telegram.blk);
    std::string result = text;
    if (telegram.hasIndex()) {
        std::snprintf(text, sizeof text, " obj 0x%04X.%u", telegram.index, telegram.sub);
        result += text;
    }
    // A four-byte error body is read little-endian: 00 00 00 08 prints as abort 0x08000000.
    if ((telegram.blk & 3) == BlkError && telegram.data.size() == 4) {
        const uint32_t code = telegram.data[0] | (telegram.data[1] << 8) | (telegram.data[2] << 16)
            | (static_cast<uint32_t>(telegram.data[3]) << 24);
        std::snprintf(text, sizeof text, " abort 0x%08X", code);
        result += text;
    } else if (!telegram.data.empty()) {
        result += " data " + hex(telegram.data);
    }
    return result;
}

}
