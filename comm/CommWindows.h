#pragma once

#include <QString>
#include <cstdint>

// What the communication object and the drive commands need of windows
// other than the main window's status indicators (comm/CommIndicator.h):
// the read/write window's watch loop, the views that follow maintenance
// mode, and the progress window. Without an installed implementation
// (no windows yet, or a test that does not look) these calls do nothing.
class CommWindows {
public:
    virtual ~CommWindows() = default;

    // Ends the read/write window's watch loop (its fDoWatch).
    virtual void StopWatch() = 0;
    // The check mark of Options > Maintenance Mode and the parameter list's
    // group choice follow gMaintMode.
    virtual void MaintModeChanged() = 0;
    // The progress window at percent with caption (empty keeps the last);
    // a negative percent hides it.
    virtual void ShowProgress(int32_t percent, const QString &caption) = 0;

    static CommWindows *instance();
    // Installs windows; nullptr removes them.
    static void install(CommWindows *windows);
};
