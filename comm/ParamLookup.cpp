/*
 * Holds the installed parameter-set lookup as a raw pointer; without one, instance answers from a
 * built-in fallback that reports no OFF parameters and raises ErrNo::ObjectRequired for any cached
 * value.
 */
#include "comm/ParamLookup.h"

#include "platform/RuntimeError.h"

namespace {

// Stands in while no parameter set is installed.
class NoParamSet : public ParamLookup {
public:
    bool IsOffParam(int16_t) const override { return false; }
    std::optional<int32_t> CachedValue(int16_t) const override
    {
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    }
};

const NoParamSet s_none;
const ParamLookup *s_lookup = nullptr;

} // namespace

const ParamLookup &ParamLookup::instance()
{
    return s_lookup != nullptr ? *s_lookup : s_none;
}

void ParamLookup::install(const ParamLookup *lookup)
{
    // Only the pointer is stored, so the caller keeps the object alive until it installs another
    // or nullptr.
    s_lookup = lookup;
}
