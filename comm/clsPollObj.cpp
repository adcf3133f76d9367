/*
 * Defines the poll registry; lookup by object and sub-index scans it linearly, because the map is
 * keyed by poll ID.
 */
#include "comm/clsPollObj.h"

PollObjCollection gPollObjs;

PollObjCollection::iterator FindPollObj(int16_t objIdx, int16_t subIdx)
{
    for (auto it = gPollObjs.begin(); it != gPollObjs.end(); ++it)
        if (it->second.iObjIdx == objIdx && it->second.iSubIdx == subIdx)
            return it;
    return gPollObjs.end();
}
