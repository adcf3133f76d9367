#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The drive's side of the telegram format. Deliberately written apart from the
// program's engine: each side checks the other on the wire.
namespace vdrive {

using Bytes = std::vector<uint8_t>;

inline constexpr uint8_t Stx = 0x02;
inline constexpr uint8_t BlkSdoRead = 0x01;
inline constexpr uint8_t BlkSdoWrite = 0x02;
inline constexpr uint8_t BlkError = 0x03;
inline constexpr uint8_t BlkPdoRead = 0x04;
inline constexpr uint8_t BlkPdoWrite = 0x08;
inline constexpr uint8_t BlkTestBit = 0x10;

struct Telegram {
    uint8_t adr = 0x80;
    uint8_t blk = 0;
    uint16_t index = 0;
    uint8_t sub = 0;
    Bytes data;

    bool hasIndex() const { return (blk & 3) != 0; }
    int node() const { return adr & 0x7F; }
};

uint8_t blockCheck(const uint8_t *bytes, std::size_t count);

// Builds the whole frame: STX, length byte, body and block check. A body
// longer than the length byte can announce throws std::length_error.
Bytes encode(const Telegram &telegram);

// Splits a frame whose block check is right into its fields; nothing when the
// length byte is too small for the control byte.
std::optional<Telegram> decode(const Bytes &frame);

// Finds frames in the received byte stream. Bytes before a start byte are
// noise; a frame with a wrong block check gives up only its start byte, so the
// search starts again at the next start byte inside it.
class FrameReader
{
public:
    enum class Kind { Frame, BadCheck, Noise };
    struct Item {
        Kind kind;
        Bytes bytes;
    };

    void feed(const uint8_t *bytes, std::size_t count);
    std::optional<Item> next();
    bool hasPartial() const { return !buffer_.empty(); }
    Bytes takePartial();

private:
    Bytes buffer_;
};

std::string hex(const Bytes &bytes);
std::string describe(const Telegram &telegram);

}
