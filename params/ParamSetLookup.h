#pragma once

#include "comm/ParamLookup.h"

// The loaded parameter set (gParamSet) as the communication object looks
// parameters up.
class ParamSetLookup : public ParamLookup {
public:
    bool IsOffParam(int16_t object) const override;
    std::optional<int32_t> CachedValue(int16_t object) const override;

    // Installs the one instance for the communication object.
    static void Install();
};
