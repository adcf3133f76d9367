#include "comm/modMain.h"

#include "comm/CallResult.h"
#include "comm/clsRS232.h"
#include "comm/CommIndicator.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/ValueRouter.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

namespace modMain {

namespace {

bool IsParameterObject(int16_t object)
{
    return object >= 0x2000 && object < 0x2500;
}

// The caption, the menu's check mark and the parameter list's groups show
// gMaintMode.
void ShowMaintMode()
{
    if (CommIndicator *indicator = CommIndicator::instance())
        indicator->SetCaption();
    if (CommWindows *windows = CommWindows::instance())
        windows->MaintModeChanged();
}

// The drive restarts after a reset: its state machine, its modes of
// operation, every other drive-profile object (the remote screens' settings
// and targets) and its maintenance register start afresh. What the program
// held of them is no longer the drive's: a start must not judge its mode by
// it, and the windows show them not read until a read or poll gives them.
void DriveRestarted(bool surely)
{
    if (ValueRouter *router = ValueRouter::instance()) {
        for (int16_t object : {DriveObject::Statusword, DriveObject::ModesOfOperation, DriveObject::ModesOfOperationDisplay})
            router->ValueNotGiven(object, 0);
        router->ProfileRestarted();
    }
    if (surely && gMaintMode) {
        gMaintMode = false;
        ShowMaintMode();
    }
}

} // namespace

bool IsOff()
{
    try {
        modDUtil::Wait(50);
        const clsObjTag &status = gCANObjects.item(modCANobjects::ObjKey(DriveObject::Statusword, 0));
        // A status word the program does not know may be a running drive's.
        return status.fKnown
            && (status.iValue & modCANobjects::StatusInOperationMask) != modCANobjects::StatusInOperationMask;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("IsOff"));
        return false;
    }
}

bool SetMaintMode(bool flag)
{
    try {
        const int32_t value = flag ? P997Values::Maintenance : P997Values::Off;
        // Asked with no read-back: a write whose answer was lost leaves the
        // register not read in the windows that show it.
        CallResult result;
        const bool ok = gRS232->WriteValue(DriveObject::MaintenanceRegister, 0, value, 2, true, nullptr, {}, &result);
        const bool unanswered = result.ending == CallResult::Ending::Unanswered;
        if (ok) {
            gMaintMode = flag;
        } else {
            QString text = modVBLM_RTR::GetText(TextId::UnableTo) + (flag ? modVBLM_RTR::GetText(TextId::Set) : modVBLM_RTR::GetText(TextId::Clear))
                + modVBLM_RTR::GetText(TextId::MaintenanceModeTail);
            // The drive may have switched all the same.
            if (unanswered)
                text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer);
            Prompt::MsgBox(text, Mb::OKOnly);
        }
        ShowMaintMode();
        return ok;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SetMaintMode"));
        return false;
    }
}

void SoftwareReset()
{
    try {
        // A reset takes a running motor's drive away: Enter alone must not give it.
        if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::AreYouSureToPerformA), Mb::YesNo | Mb::DefaultButton2) != Mb::Yes)
            return;
        // A write whose answer was lost may have reset the drive as well.
        // What the drive restarted holds is learnt before a failure is told:
        // the program runs on under the message.
        if (!gRS232->MayWriteNow(DriveObject::MaintenanceRegister))
            return;
        bool unanswered = false;
        CallResult result;
        const bool reset = gRS232->WriteValue(DriveObject::MaintenanceRegister, 0, P997Values::Reset, 2, true,
                                              &unanswered, {}, &result);
        if (reset || unanswered)
            DriveRestarted(reset);
        if (!reset)
            gRS232->TellWriteFailed(DriveObject::MaintenanceRegister, 0, P997Values::Reset, 2, {}, result);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SoftwareReset"));
    }
}

void QuitError(const Caller &by)
{
    try {
        // Where the program does not know whether the drive is in remote
        // mode, it asks the drive; a read that brings no value has been told.
        int32_t location = 0;
        if (!modCANobjects::RemoteModeKnown()
            && !CommObject().ReadGivenValue(DriveObject::ControlLocation, 0, location, false, by)) {
            Prompt::Beep();
            return;
        }
        if (!modCANobjects::InRemoteMode()) {
            Prompt::MsgBox(modVBLM_RTR::GetText(TextId::QuittingErrorByRemoteOnlyPossible), Mb::OKOnly);
            return;
        }
        if (!modCANobjects::SendControlword(modCANobjects::Controlword::FaultReset, by)) {
            Prompt::Beep();
            return;
        }
        // The drive needs the fault-reset bit held for a while; this pause
        // deliberately lets no other event in between the two writes.
        modDUtil::Sleep(100);
        if (!modCANobjects::SendControlword(modCANobjects::Controlword::Shutdown, by))
            Prompt::Beep();
    } catch (...) {
        Prompt::Beep();
    }
}

int16_t LongToSigned16(int32_t v)
{
    const int64_t result = v >= 32768 ? int64_t(v) - 65536 : int64_t(v);
    if (result < -32768 || result > 32767)
        return -32768;
    return static_cast<int16_t>(result);
}

void SignParamValue(int32_t &value, int16_t object)
{
    if (IsParameterObject(object))
        value = LongToSigned16(value);
}

} // namespace modMain
