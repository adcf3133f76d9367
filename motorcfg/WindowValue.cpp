/*
 * Reads a parameter's value from the set and keeps a window's copy of it. A lost value clears the
 * copy; a read value fills it only where nothing was held.
 */
#include "motorcfg/WindowValue.h"

#include "params/clsParamTag.h"

std::optional<int16_t> WindowValue::Held(const ParamCollection &params, int16_t objIdx)
{
    const clsParamTag &param = *params.item(QString::number(objIdx));
    if (!param.fValueRead())
        return std::nullopt;
    return param.iValue();
}

void WindowValue::Open(std::optional<int32_t> held)
{
    m_value = held;
}

bool WindowValue::Follow(std::optional<int32_t> held)
{
    if (!held) {
        const bool changed = m_value.has_value();
        m_value.reset();
        return changed;
    }
    if (m_value)
        return false;
    m_value = held;
    return true;
}
