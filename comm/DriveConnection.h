#pragma once

#include <cstdint>

// The program's connection to a drive as the communication settings dialog
// asks for it after the user changed port, node or rate: the start-up code
// above the dialog does the connecting and installs itself here.
class DriveConnection {
public:
    virtual ~DriveConnection() = default;

    // Connects to the drive at node and identifies it (force: reload its
    // parameter set in any case); true when a drive was identified.
    virtual bool ConnectToNode(int32_t node, bool force) = 0;
    // Shows the online windows that were open at the last exit, or the
    // default ones.
    virtual void RestoreOnlineWindows() = 0;

    // The installed connection; nullptr when there is none.
    static DriveConnection *instance();
    static void install(DriveConnection *connection);
};
