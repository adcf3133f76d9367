#include "comm/StartSequence.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

StartSequence::StartSequence() : m_comm(gRS232)
{
    if (gRS232)
        m_begun = gRS232->objTLComm().Starts().Begin();
}

StartSequence::~StartSequence()
{
    if (const std::shared_ptr<clsRS232> comm = m_comm.lock())
        comm->objTLComm().Starts().End(m_begun);
}

bool StartSequence::Cancelled() const
{
    const std::shared_ptr<clsRS232> comm = m_comm.lock();
    return !comm || comm != gRS232 || comm->objTLComm().Starts().Epoch() != m_begun || gTerminating;
}

Caller StartSequence::By() const
{
    return Caller::StartStep(m_begun);
}

bool StartSequence::Write(int16_t object, int16_t subIndex, int32_t value, int16_t length) const
{
    if (Cancelled())
        return false;
    return gRS232->WriteValue(object, subIndex, value, length, false, nullptr, By()) && !Cancelled();
}

bool StartSequence::Read(int16_t object, int16_t subIndex, int32_t &value) const
{
    if (Cancelled())
        return false;
    return gRS232->ReadGivenValue(object, subIndex, value, false, By()) && !Cancelled();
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
    // A Stop pressed while the word waited for its answer went out right
    // after it; the sequence then ends here.
    if (comm->WriteValue(DriveObject::Controlword, 0, controlword, 2, true, &unanswered, Caller::StartWord(m_begun))) {
        m_started = true;
        return !Cancelled();
    }
    if (gTerminating || (!unanswered && (comm->DeviceLost() || Cancelled())))
        return false;
    QString text = clsRS232::WriteFailureText(DriveObject::Controlword, 0, controlword, 2);
    int icon = 0;
    if (unanswered)
        text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::TheDriveDidNotAnswer);
    if (unanswered || m_started) {
        icon = Mb::Exclamation;
        const MotorStarts &starts = comm->objTLComm().Starts();
        // The program's own Stop went out when the start was ended by
        // something that stops nothing (its screen closed, Set Mode); the
        // user's own command otherwise; or the Stop goes now.
        if (!starts.OwnStop() && (starts.StopOwed() || !Cancelled()))
            modCANobjects::StopStartedDrive(true);
        if (const std::optional<bool> stopped = starts.OwnStop())
            text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(*stopped ? TextId::MayHaveStartedStopTaken : TextId::MayHaveStartedStopUnconfirmed);
        else if (m_commands.CommandGiven())
            text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::MayHaveStartedYourCommandFollowed);
        else
            text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::MayHaveStartedStopUnconfirmed);
    }
    Prompt::MsgBox(text, Mb::OKOnly | icon);
    return false;
}
