/*
 * Reads every parameter of the loaded set from the drive, one after another, and discards the
 * returned values.
 */
#include "params/TransferStandIn.h"

#include "comm/clsRS232.h"
#include "params/clsParamSet.h"

namespace TransferStandIn {

bool UpLoad()
{
    if (!gRS232 || !gParamSet || !gRS232->CommOn())
        return false;
    bool ok = true;
    const ParamCollection &params = gParamSet->colParams();
    for (int i = 0; i < params.count(); ++i) {
        int32_t value = 0;
        int16_t length = 0;
        // The read comes before the &&, so every parameter is read even after a failure.
        ok = gRS232->ReadValue(params.at(i)->iObjIdx(), 0, value, length, true) && ok;
    }
    return ok;
}

} // namespace TransferStandIn
