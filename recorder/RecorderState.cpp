#include "recorder/RecorderState.h"

#include <utility>

namespace {
constexpr int16_t ObjP401 = 0x2191;   // control word
constexpr int16_t ObjP402 = 0x2192;   // trigger level
constexpr int16_t ObjP403 = 0x2193;   // channel 1 source
constexpr int16_t ObjP404 = 0x2194;   // channel 2 source
constexpr int16_t ObjP407 = 0x2197;   // pretrigger
}

bool WriteRecSettings(const RecorderState &state, const RecorderWriter &write)
{
    const std::pair<int16_t, int16_t> settings[] = {
        {ObjP401, state.iCtrlWord}, {ObjP402, state.iTrigValue}, {ObjP403, state.iSource1},
        {ObjP404, state.iSource2}, {ObjP407, state.iPretrigger},
    };
    bool allTaken = true;
    for (const auto &[object, value] : settings)
        allTaken = write(object, value) && allTaken;
    return allTaken;
}
