#pragma once

#include <cstdint>
#include <map>

// One polled object and how many users want it polled.
class clsPollObj {
public:
    int16_t iObjIdx = -1;
    int16_t iSubIdx = 0;
    int32_t iID = 0;        // the ID of its entry in the engine's poll list
    int16_t iInstance = 0;  // AddPollObj calls not yet matched by RemovePollObj
};

// The poll registry, keyed by the engine's poll ID; at most one entry per
// object index and sub-index.
using PollObjCollection = std::map<int32_t, clsPollObj>;
extern PollObjCollection gPollObjs;

// The entry of object index objIdx at sub-index subIdx; end() for none.
PollObjCollection::iterator FindPollObj(int16_t objIdx, int16_t subIdx);
