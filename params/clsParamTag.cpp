/*
 * Classifies a parameter by its access type and number (editable, saved, written only while
 * stopped) and scales its raw value by its decimals. Type 0 treats P300 to P399 as maintenance
 * values; types 1, 3, 11 and 31 are the ordinary editable ones.
 */
#include "params/clsParamTag.h"

#include "services/globals.h"
#include "services/PromptService.h"

#include <cmath>
#include <limits>

namespace {
// Access types of the description file.
constexpr int16_t TypeStandard = 0;     // editable but P300-P399, which are maintenance values
constexpr int16_t TypeRun = 1;          // editable, saved
constexpr int16_t TypeOff = 3;          // editable while stopped, saved
constexpr int16_t TypeMaint = 4;        // maintenance only
constexpr int16_t TypeRunNoSave = 11;   // editable, not saved
constexpr int16_t TypeOffNoSave = 31;   // editable while stopped, not saved

bool isOrdinaryEditType(int16_t type)
{
    return type == TypeOffNoSave || type == TypeRunNoSave || type == TypeOff || type == TypeRun;
}
}

bool clsParamTag::IsEditAbleParam(bool excludeMaintParams) const
{
    // Maintenance values open only in maintenance mode, and only when the caller does not exclude
    // them.
    const bool maintAllowed = gMaintMode && !excludeMaintParams;
    if (m_iType == TypeStandard)
        return m_iParNum < 300 || m_iParNum > 399 || maintAllowed;
    return (m_iType == TypeMaint && maintAllowed) || isOrdinaryEditType(m_iType);
}

bool clsParamTag::IsEditParam() const
{
    // Type 0 counts only below P300, so P400 and up are not ordinary here either.
    if (m_iType == TypeStandard)
        return m_iParNum < 300;
    return isOrdinaryEditType(m_iType);
}

bool clsParamTag::IsSaveParam() const
{
    if (m_iType == TypeStandard)
        return true;
    return m_iType == TypeOff || m_iType == TypeRun;
}

bool clsParamTag::IsOffParam() const
{
    return m_iType == TypeOffNoSave || m_iType == TypeOff;
}

float clsParamTag::ValueReal() const
{
    // Example: iValue 1234 with iDigits 2 gives 12.34, and iDigits -1 gives 12340.
    const double real = std::pow(10.0, -static_cast<double>(m_iDigits)) * m_iValue;
    if (!std::isfinite(real) || std::fabs(real) > std::numeric_limits<float>::max()) {
        Prompt::Beep();
        return 0.0f;
    }
    return static_cast<float>(real);
}
