#include "motorcfg/ConfigStep.h"

#include "shell/services/PromptService.h"
#include "shell/services/modDUtil.h"

bool ConfigStep(const QString &procName, const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        return modDUtil::ShowError(procName) == Mb::OK;
    }
}
