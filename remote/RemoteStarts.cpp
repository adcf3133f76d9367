#include "remote/RemoteStarts.h"

#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/StartSequence.h"
#include "remote/ProfilePosition.h"
#include "services/PromptService.h"

namespace RemoteStarts {

void EnableOperation(StartSequence &start)
{
    start.Send(modCANobjects::Controlword::EnableOperation);
}

void Homing(StartSequence &start)
{
    // The drive starts a run on a rising bit 4: a start word still standing
    // from the run before is taken back first.
    int32_t standing = 0;
    if (!start.Read(DriveObject::Controlword, 0, standing))
        return;
    if ((standing & HomingOperationStart) != 0 && !start.Send(modCANobjects::Controlword::EnableOperation))
        return;
    start.Send(modCANobjects::Controlword::EnableOperation | HomingOperationStart);
}

void Position(StartSequence &start, int32_t target, int16_t controlword)
{
    if (!start.Write(DriveObject::TargetPosition, 0, target, 4)) {
        if (!start.Cancelled())
            Prompt::Beep();
        return;
    }
    if (start.Send(controlword) && start.Wait(SetPointHoldMs))
        start.Send(ProfilePosition::SetPointCleared(controlword));
}

} // namespace RemoteStarts
