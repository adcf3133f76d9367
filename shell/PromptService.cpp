/*
 * Holds one replaceable prompt service: instance() creates the Qt one on first use if none was
 * installed, and install() replaces it.
 */
#include "shell/PromptService.h"

#include "shell/QtPromptService.h"

namespace {

std::unique_ptr<PromptService> &installed()
{
    static std::unique_ptr<PromptService> service;
    return service;
}

} // namespace

PromptService &PromptService::instance()
{
    std::unique_ptr<PromptService> &service = installed();
    if (!service)
        service = std::make_unique<QtPromptService>();
    return *service;
}

void PromptService::install(std::unique_ptr<PromptService> service)
{
    installed() = std::move(service);
}
