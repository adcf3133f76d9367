#pragma once

#include "comm/CommWindows.h"
#include "comm/DriveConnection.h"
#include "params/ParamWindows.h"

// The program's windows and start-up code as the layers below them reach
// them: the read/write window's watch loop, the maintenance-mode check mark,
// the progress window, the refresh after a bulk transfer, the motor-file
// menus and the connection to a drive. Every window it reaches may not be
// loaded (yet or any more).
class ProgramWindows : public CommWindows, public ParamWindows, public DriveConnection {
public:
    // CommWindows
    void StopWatch() override;
    void MaintModeChanged() override;
    void ShowProgress(int32_t percent, const QString &caption) override;
    // ParamWindows (ShowProgress above)
    void UpdateAllWindows() override;
    void SetMotorFiles(const QStringList &names) override;
    void ParamValueLost(int16_t iObjIdx) override;
    // DriveConnection
    bool ConnectToNode(int32_t node, bool force) override;
    void RestoreOnlineWindows() override;

    // Installs the one instance, the value router and the parameter look-up
    // for the communication object, the parameter set and the dialogs below
    // the application.
    static void Install();
};
