#pragma once

#include "params/WindowCopy.h"
#include "params/windows/clsApplyObj.h"

#include <cstdint>

// What an Apply's writes leave of a window's own copy of an option group's
// choice (WindowCopy), as the framework leaves a box (ConfigWindow::
// TakeApplied): a choice the drive took is the drive's value again and
// follows what the program reads; one written and not taken (refused, or
// never sent because the Apply ended first) is still the user's and no
// value of the drive's, so a later loss of the drive's value leaves it
// shown, and the next Apply sends it again.
namespace ChoiceWrites {

// The copy of the parameter of object index obj after writes went out.
void Applied(WindowCopy<int32_t> &copy, const ApplyList &writes, int16_t obj);

} // namespace ChoiceWrites
