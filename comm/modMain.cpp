#include "comm/modMain.h"

#include "comm/clsRS232.h"
#include "comm/CommIndicator.h"
#include "comm/CommWindows.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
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
        bool unanswered = false;
        const bool ok = gRS232->WriteValue(DriveObject::MaintenanceRegister, 0, value, 2, true, &unanswered);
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
        if (CommIndicator *indicator = CommIndicator::instance())
            indicator->SetCaption();
        if (CommWindows *windows = CommWindows::instance())
            windows->MaintModeChanged();
        return ok;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SetMaintMode"));
        return false;
    }
}

void SoftwareReset()
{
    try {
        if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::AreYouSureToPerformA), Mb::YesNo) == Mb::Yes)
            gRS232->WriteValue(DriveObject::MaintenanceRegister, 0, P997Values::Reset, 2);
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
