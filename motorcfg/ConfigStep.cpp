#include "motorcfg/ConfigStep.h"

#include "services/PromptService.h"
#include "services/modDUtil.h"

bool ConfigStep(const QString &procName, const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        return modDUtil::ShowError(procName) == Mb::OK;
    }
}
