#pragma once

#include "comm/CommWindows.h"

// The program's windows as the communication object reaches them: the
// read/write window's watch loop, the maintenance-mode check mark of the main
// window and the progress window. Installed by the start procedure; every
// window it reaches may not be loaded (yet or any more).
class ShellCommWindows : public CommWindows {
public:
    void StopWatch() override;
    void MaintModeChanged() override;
    void ShowProgress(int32_t percent, const QString &caption) override;

    // Installs the one instance.
    static void installProgramWindows();
};
