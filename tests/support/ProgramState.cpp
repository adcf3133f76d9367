/*
 * Puts the program-wide state back to its start between tests and installs the two links the
 * application sets up at start-up. DriveSession resets before and after each session and installs
 * the links once the drive has started.
 */
#include "support/ProgramState.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/CommWindows.h"
#include "comm/DriveConnection.h"
#include "comm/modCANobjects.h"
#include "comm/ParamLookup.h"
#include "comm/ValueRouter.h"
#include "online/modMain.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "params/ParamSetLookup.h"
#include "params/ParamWindows.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modWinUtil.h"
#include "scheme/CtrlSchemeModel.h"
#include "services/globals.h"

#include <QCoreApplication>
#include <QEvent>

void resetProgramState()
{
    // Windows are cleared before posted deletions are flushed, so windows queued by deleteLater
    // are destroyed here. The flush runs only when an application object exists.
    gOnlineWindows.Clear();
    gConfigWindows.Clear();
    CtrlSchemeModel::UnregisterHotSpots();
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (gRS232) {
        // The link is stopped with RunComm(false) before the object is released.
        gRS232->RunComm(false);
        gRS232.reset();
    }
    gParamSet.reset();
    gPollObjs.clear();
    gCANObjects = CANObjectCollection();
    modFile::gMotorFileDir.clear();
    modFile::gAppSampleDir.clear();
    modWinUtil::ConfigBusy(false);
    modWinUtil::ApplyBusy(false);
    CommWindows::install(nullptr);
    ParamWindows::install(nullptr);
    DriveConnection::install(nullptr);
    ValueRouter::install(nullptr);
    ParamLookup::install(nullptr);
    // The globals are reset last, after the windows, the communication object and the installed
    // interfaces are gone.
    resetGlobals();
}

void installProgramLinks()
{
    modMain::InstallValueRouter();
    ParamSetLookup::Install();
}
