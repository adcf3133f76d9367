#include "params/ParamSetLookup.h"

#include "params/clsParamSet.h"
#include "params/clsParamTag.h"

bool ParamSetLookup::IsOffParam(int16_t object) const
{
    if (!gParamSet)
        return false;
    const std::shared_ptr<clsParamTag> *param = gParamSet->colParams().find(QString::number(object));
    return param != nullptr && (*param)->IsOffParam();
}

int32_t ParamSetLookup::CachedValue(int16_t object) const
{
    return ParamSet().colParams().item(QString::number(object))->iValue();
}

void ParamSetLookup::Install()
{
    static const ParamSetLookup lookup;
    ParamLookup::install(&lookup);
}
