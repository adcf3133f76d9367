#include "params/ParamWindows.h"

namespace {

// Stands in while no windows are installed (a test of the model alone).
class NoWindows : public ParamWindows {
public:
    void ShowProgress(int32_t, const QString &) override {}
    void UpdateAllWindows() override {}
    void SetMotorFiles(const QStringList &) override {}
};

NoWindows s_none;
ParamWindows *s_windows = nullptr;

} // namespace

ParamWindows &ParamWindows::instance()
{
    return s_windows != nullptr ? *s_windows : s_none;
}

void ParamWindows::install(ParamWindows *windows)
{
    s_windows = windows;
}
