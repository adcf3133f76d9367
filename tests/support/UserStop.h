#pragma once

#include "comm/Caller.h"
#include "comm/modCANobjects.h"

// The user's Stop, as its button gives it.
inline void GiveUserStop()
{
    modCANobjects::UserCommand(modCANobjects::Command::Stop, [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
}
