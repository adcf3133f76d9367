#pragma once

#include "tools/virtual-drive/FrameCodec.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vdrive {

enum class FaultKind { Drop, Delay, Truncate, Duplicate, BadCheck, BadStart, BadAddress, NoTestBit, Abort, Garbage, Split, Silence, Unheard, NoData };

// One way of misbehaving and the requests it applies to. A rule sees every
// request for this node that passes its filters; from the nth of them on it
// applies `count` times (0 = always), each time with its probability. `data`
// singles out one value written: a test that withholds the answer to one
// write must not depend on how often an earlier step was resent.
struct FaultRule {
    int id = 0;
    FaultKind kind = FaultKind::Drop;
    std::optional<uint16_t> object;
    std::optional<uint8_t> sub;
    std::optional<uint8_t> blk;
    std::optional<Bytes> data; // an SDO write's data, as on the wire
    int nth = 1;
    int count = 0;
    double probability = 1.0;
    uint32_t seed = 1;
    int64_t ms = 0;
    int bytes = -1;
    uint32_t code = 0x08000000;
    std::string text;

    int seen = 0;
    int applied = 0;
    std::mt19937 random;
};

struct Chunk {
    int64_t offsetMs = 0;
    Bytes bytes;
};

class FaultRules
{
public:
    // Parses "KIND [key=value]..."; throws std::invalid_argument with the reason.
    int add(const std::string &text);
    bool clear(int id);
    void clearAll() { rules_.clear(); }
    std::vector<std::string> list() const;
    int appliedTotal() const { return appliedTotal_; }

    // The rules that apply to this request; advances their counters.
    std::vector<const FaultRule *> match(const Telegram &request);

private:
    std::vector<FaultRule> rules_;
    int nextId_ = 1;
    int appliedTotal_ = 0;
};

// The answer as it goes on the wire under the given rules: its pieces with
// their delay after the request. Empty when the answer is dropped.
// `silenceMs` receives the longest silence asked for.
std::vector<Chunk> shapeAnswer(const Telegram &answer, const std::vector<const FaultRule *> &rules,
                               std::mt19937 &noise, int64_t &silenceMs);

}
