#include "motorcfg/windows/ChoiceWrites.h"

#include "params/windows/ConfigActions.h"

#include <optional>

namespace ChoiceWrites {

void Applied(WindowCopy<int32_t> &copy, const ApplyList &writes, int16_t obj)
{
    if (const std::optional<int32_t> taken = ConfigActions::TakenValue(writes, obj)) {
        copy.Taken(*taken);
        return;
    }
    // The write is over without the drive taking it. A choice the user
    // changed meanwhile, or one that followed a read-back without a value,
    // is left as it is.
    if (const std::optional<int32_t> written = ConfigActions::WrittenValue(writes, obj))
        copy.NotTaken(*written);
}

} // namespace ChoiceWrites
