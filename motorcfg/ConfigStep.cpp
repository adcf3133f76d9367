/*
 * Runs one statement; any exception brings the common error report, where OK continues and Cancel
 * stops.
 */
#include "motorcfg/ConfigStep.h"

#include "services/modDUtil.h"
#include "services/PromptService.h"

bool ConfigStep(const QString &procName, const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        return modDUtil::ShowError(procName) == Mb::OK;
    }
}
