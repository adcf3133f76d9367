#include "comm/StartSequence.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

StartSequence::StartSequence()
    : m_begun(modCANobjects::StartEpoch()), m_commands(modCANobjects::UserCommands())
{
}

bool StartSequence::Cancelled() const
{
    return modCANobjects::StartEpoch() != m_begun || gTerminating || !gRS232;
}

bool StartSequence::Write(int16_t object, int16_t subIndex, int32_t value, int16_t length) const
{
    if (Cancelled())
        return false;
    gRS232->MarkNextCall(clsTLComm::Call::StartStep);
    return gRS232->WriteValue(object, subIndex, value, length) && !Cancelled();
}

bool StartSequence::Read(int16_t object, int16_t subIndex, int32_t &value) const
{
    if (Cancelled())
        return false;
    int16_t length = 0;
    gRS232->MarkNextCall(clsTLComm::Call::StartStep);
    return gRS232->ReadValue(object, subIndex, value, length) && !Cancelled();
}

bool StartSequence::Wait(int32_t ms) const
{
    if (Cancelled())
        return false;
    modDUtil::Wait(ms);
    return !Cancelled();
}

bool StartSequence::Send(int32_t controlword)
{
    if (Cancelled())
        return false;
    // Held by the call for as long as it runs: the program may end meanwhile.
    const std::shared_ptr<clsRS232> comm = gRS232;
    bool unanswered = false;
    comm->MarkNextCall(clsTLComm::Call::StartWord);
    // A Stop pressed while the word waited for its answer went out right
    // after it; the sequence then ends here.
    if (comm->WriteValue(DriveObject::Controlword, 0, controlword, 2, true, &unanswered)) {
        m_started = true;
        return !Cancelled();
    }
    if (!unanswered && (comm->DeviceLost() || Cancelled()))
        return false;
    QString text = clsRS232::WriteFailureText(DriveObject::Controlword, 0, controlword, 2);
    int icon = 0;
    if (unanswered)
        text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer);
    if (unanswered || m_started) {
        icon = Mb::Exclamation;
        if (modCANobjects::UserCommands() != m_commands) {
            // The user's own command went out right after the word.
            text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::MayHaveStartedYourCommandFollowed);
        } else {
            const bool stopped = gRS232 && !gTerminating
                && gRS232->WriteValue(DriveObject::Controlword, 0, modCANobjects::Controlword::SwitchOn, 2, true);
            text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(stopped ? TextId::MayHaveStartedStopTaken : TextId::MayHaveStartedStopUnconfirmed);
        }
    }
    Prompt::MsgBox(text, Mb::OKOnly | icon);
    return false;
}
