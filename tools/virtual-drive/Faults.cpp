/*
 * Parses fault rule lines, picks the rules that apply to each request and turns an answer into the
 * timed pieces that go on the wire under them. add reads a kind word looked up in KindNames, then
 * key=value filters and settings, and stores the rule only if every part parses. match runs per
 * request, advances each rule's seen and applied counters, and returns pointers into the rules'
 * vector. shapeAnswer consumes those pointers at once; add, clear and clearAll change the vector
 * and can leave older pointers dangling.
 */
#include "tools/virtual-drive/Faults.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace vdrive {
namespace {

struct KindName {
    FaultKind kind;
    const char *name;
};

constexpr std::array KindNames{
    KindName{FaultKind::Drop, "drop"},         KindName{FaultKind::Delay, "delay"},
    KindName{FaultKind::Truncate, "truncate"}, KindName{FaultKind::Duplicate, "duplicate"},
    KindName{FaultKind::BadCheck, "bcc"},      KindName{FaultKind::BadStart, "stx"},
    KindName{FaultKind::BadAddress, "adr"},    KindName{FaultKind::NoTestBit, "testbit"},
    KindName{FaultKind::Abort, "abort"},       KindName{FaultKind::Garbage, "garbage"},
    KindName{FaultKind::Split, "split"},       KindName{FaultKind::Silence, "silence"},
    KindName{FaultKind::Unheard, "unheard"},  KindName{FaultKind::NoData, "nodata"},
};

// Base 0 lets strtoll take decimal, "0x1F" as 31, and a leading zero as octal ("010" is 8). Empty
// text, trailing characters, overflow (errno set) and values outside low..high all throw with the
// key.
int64_t number(const std::string &key, const std::string &text, int64_t low, int64_t high)
{
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
        throw std::invalid_argument("bad value for " + key + ": '" + text + "'");
    return value;
}

// "0F00": bytes in the order they go on the wire, two hex digits each.
Bytes hexData(const std::string &text)
{
    const auto bad = [&] { return std::invalid_argument("bad value for data: '" + text + "'"); };
    // Empty or odd-length text throws, so every byte comes from exactly two digits.
    if (text.empty() || text.size() % 2 != 0)
        throw bad();
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
            throw bad();
        bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

// Sets the last byte to the XOR of all before it, so a frame altered after encoding still passes
// its block check and only the intended field is wrong. The frame must not be empty.
void recheck(Bytes &frame)
{
    frame.back() = blockCheck(frame.data(), frame.size() - 1);
}

}

int FaultRules::add(const std::string &text)
{
    std::istringstream in(text);
    std::string word;
    // A rule is pushed only after everything parses, so a rejected line uses up no id.
    if (!(in >> word))
        throw std::invalid_argument("empty fault rule");
    FaultRule rule;
    const auto kind = std::find_if(KindNames.begin(), KindNames.end(),
                                   [&](const KindName &k) { return word == k.name; });
    if (kind == KindNames.end())
        throw std::invalid_argument("unknown fault kind '" + word + "'");
    rule.kind = kind->kind;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos)
            throw std::invalid_argument("expected key=value: '" + word + "'");
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        if (key == "obj") {
            // "0x6040.2" gives object 0x6040 and sub 2; without a dot substr takes the whole value
            // and sub stays unset, matching any sub.
            const auto dot = value.find('.');
            rule.object = static_cast<uint16_t>(number(key, value.substr(0, dot), 0, 0xFFFF));
            if (dot != std::string::npos)
                rule.sub = static_cast<uint8_t>(number(key, value.substr(dot + 1), 0, 255));
        } else if (key == "blk") {
            rule.blk = static_cast<uint8_t>(number(key, value, 0, 255));
        } else if (key == "data") {
            rule.data = hexData(value);
        } else if (key == "nth") {
            rule.nth = static_cast<int>(number(key, value, 1, 1000000));
        } else if (key == "count") {
            rule.count = static_cast<int>(number(key, value, 0, 1000000));
        } else if (key == "prob") {
            char *end = nullptr;
            rule.probability = std::strtod(value.c_str(), &end);
            // The negated range test also rejects NaN, which fails both comparisons.
            if (value.empty() || *end != '\0' || !(rule.probability >= 0.0 && rule.probability <= 1.0))
                throw std::invalid_argument("bad value for prob: '" + value + "'");
        } else if (key == "seed") {
            rule.seed = static_cast<uint32_t>(number(key, value, 0, 0xFFFFFFFF));
        } else if (key == "ms") {
            rule.ms = number(key, value, 0, 3600000);
        } else if (key == "bytes") {
            rule.bytes = static_cast<int>(number(key, value, 0, 255));
        } else if (key == "code") {
            rule.code = static_cast<uint32_t>(number(key, value, 0, 0xFFFFFFFF));
        } else {
            throw std::invalid_argument("unknown key '" + key + "'");
        }
    }
    // Seeded after the loop so seed= takes effect wherever it appears; the same seed repeats the
    // same accept and reject draws.
    rule.random.seed(rule.seed);
    rule.id = nextId_++;
    rule.text = text;
    rules_.push_back(std::move(rule));
    return rules_.back().id;
}

bool FaultRules::clear(int id)
{
    const auto it = std::find_if(rules_.begin(), rules_.end(), [id](const FaultRule &r) { return r.id == id; });
    if (it == rules_.end())
        return false;
    rules_.erase(it);
    return true;
}

std::vector<std::string> FaultRules::list() const
{
    std::vector<std::string> lines;
    for (const FaultRule &rule : rules_)
        lines.push_back(std::to_string(rule.id) + ": " + rule.text + " (applied " + std::to_string(rule.applied) + ")");
    return lines;
}

std::vector<const FaultRule *> FaultRules::match(const Telegram &request)
{
    std::vector<const FaultRule *> matched;
    // An object filter skips requests without an index, and a data filter only matches SDO writes
    // with exactly those bytes.
    for (FaultRule &rule : rules_) {
        if (rule.blk && *rule.blk != request.blk)
            continue;
        if (rule.object && (!request.hasIndex() || *rule.object != request.index))
            continue;
        if (rule.sub && *rule.sub != request.sub)
            continue;
        if (rule.data && ((request.blk & 3) != BlkSdoWrite || request.data != *rule.data))
            continue;
        // seen counts every request that passes the filters. With nth=2 count=1: the first is
        // skipped (seen 1), the second applies (applied 1), and the third is skipped because
        // applied has reached count.
        ++rule.seen;
        if (rule.seen < rule.nth || (rule.count > 0 && rule.applied >= rule.count))
            continue;
        // A draw is taken only once nth and count allow the rule, and not at all when the
        // probability is 1.
        if (rule.probability < 1.0 && std::uniform_real_distribution<double>(0.0, 1.0)(rule.random) >= rule.probability)
            continue;
        ++rule.applied;
        ++appliedTotal_;
        matched.push_back(&rule);
    }
    return matched;
}

std::vector<Chunk> shapeAnswer(const Telegram &answer, const std::vector<const FaultRule *> &rules,
                               std::mt19937 &noise, int64_t &silenceMs)
{
    // Silence both withholds the answer and reports its length; several silence rules keep the
    // longest ms.
    silenceMs = 0;
    bool drop = false;
    for (const FaultRule *rule : rules) {
        if (rule->kind == FaultKind::Silence)
            silenceMs = std::max(silenceMs, rule->ms);
        if (rule->kind == FaultKind::Drop || rule->kind == FaultKind::Silence)
            drop = true;
    }
    if (drop)
        return {};

    // A read's answer can come without its data and still be a valid
    // frame: the length byte and the block check fit the shorter body.
    // Other answers carry no data of a value to leave out.
    Telegram shaped = answer;
    const bool noData = std::any_of(rules.begin(), rules.end(),
                                    [](const FaultRule *rule) { return rule->kind == FaultKind::NoData; });
    // Only the data is removed: encode then sets the length byte and block check for the shorter
    // body.
    if (noData && (answer.blk & 3) == BlkSdoRead)
        shaped.data.clear();
    Bytes frame = encode(shaped);
    for (const FaultRule *rule : rules) {
        switch (rule->kind) {
        // Each change is followed by a recheck so the frame fails only on the changed field.
        case FaultKind::BadStart: frame[0] = 0x05; recheck(frame); break;
        // The low seven address bits a become a%127+1, never equal to a: 1 becomes 2, 127 becomes
        // 1. The top bit is set.
        case FaultKind::BadAddress: frame[2] = static_cast<uint8_t>(0x80 | ((frame[2] & 0x7F) % 127 + 1)); recheck(frame); break;
        case FaultKind::NoTestBit: frame[3] &= static_cast<uint8_t>(~BlkTestBit); recheck(frame); break;
        default: break;
        }
    }
    // Done after all rechecks so the bad check survives; two bcc rules invert it twice and cancel.
    for (const FaultRule *rule : rules)
        if (rule->kind == FaultKind::BadCheck)
            frame.back() ^= 0xFF;
    for (const FaultRule *rule : rules)
        if (rule->kind == FaultKind::Truncate)
            frame.resize(std::min<std::size_t>(frame.size(), rule->bytes >= 0 ? rule->bytes : frame.size() / 2));

    Bytes garbage;
    for (const FaultRule *rule : rules) {
        if (rule->kind != FaultKind::Garbage)
            continue;
        // Three bytes per garbage rule by default, drawn from the shared noise generator, not the
        // rule's own, and placed ahead of the frame.
        for (int i = 0; i < (rule->bytes >= 0 ? rule->bytes : 3); ++i) {
            // Never a start byte, so the garbage stays noise to a reader that
            // searches for one.
            uint8_t b = static_cast<uint8_t>(noise() & 0xFF);
            garbage.push_back(b == Stx ? 0x55 : b);
        }
    }

    int64_t delay = 0;
    int64_t split = -1;
    int copies = 1;
    // Delays add up, splits keep the largest ms, and every Duplicate rule adds one copy.
    for (const FaultRule *rule : rules) {
        if (rule->kind == FaultKind::Delay)
            delay += rule->ms;
        if (rule->kind == FaultKind::Split)
            split = std::max(split, rule->ms);
        if (rule->kind == FaultKind::Duplicate)
            ++copies;
    }

    std::vector<Chunk> chunks;
    Bytes first = garbage;
    // The first piece ends after the start and length bytes; the rest follows split ms later. A
    // frame of two bytes or fewer after truncation is sent whole.
    if (split >= 0 && frame.size() > 2) {
        first.insert(first.end(), frame.begin(), frame.begin() + 2);
        chunks.push_back({delay, first});
        chunks.push_back({delay + split, Bytes(frame.begin() + 2, frame.end())});
    } else {
        first.insert(first.end(), frame.begin(), frame.end());
        chunks.push_back({delay, first});
    }
    const std::vector<Chunk> once = chunks;
    // Each extra copy is shifted by the split alone: delay 100 and split 20 put the first copy at
    // 100 and 120 and every further copy at 120 and 140; without split all copies share offset
    // delay. Garbage repeats with every copy.
    for (int i = 1; i < copies; ++i) {
        for (Chunk chunk : once) {
            chunk.offsetMs += once.back().offsetMs - delay;
            chunks.push_back(chunk);
        }
    }
    return chunks;
}

}
