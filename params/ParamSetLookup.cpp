/*
 * Answers the communication object's parameter lookups from the loaded parameter set.
 */
#include "params/ParamSetLookup.h"

#include "params/clsParamSet.h"
#include "params/clsParamTag.h"

bool ParamSetLookup::IsOffParam(int16_t object) const
{
    // No loaded set, or an object the set does not hold, answers false rather than raising.
    if (!gParamSet)
        return false;
    const std::shared_ptr<clsParamTag> *param = gParamSet->colParams().find(QString::number(object));
    return param != nullptr && (*param)->IsOffParam();
}

std::optional<int32_t> ParamSetLookup::CachedValue(int16_t object) const
{
    const std::shared_ptr<clsParamTag> &param = ParamSet().colParams().item(QString::number(object));
    return param->fValueRead() ? std::optional<int32_t>(param->iValue()) : std::nullopt;
}

void ParamSetLookup::Install()
{
    // A function-local static lives until the program ends, so the installed pointer stays valid.
    static const ParamSetLookup lookup;
    ParamLookup::install(&lookup);
}
