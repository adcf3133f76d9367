#pragma once

#include "terminal/TerminalModel.h"

#include <cstdint>

// The drive's optional extension board as data: which bit of its I/O word
// (monitor sub-index 26) lights which lamp, the parameters that name and
// invert its terminals, what a click on it opens, and the software version
// from which a drive has it. The lamps recolour and the marks show as on
// the terminal strip (TerminalModel).
namespace ExtBoardModel {

// A drive knows the board from software version 3100 (P243) on.
inline constexpr int32_t MinSwVersion = 3100;
bool BoardSupported(int32_t swVersion);

// Inputs E1 to E5 in bits 8 to 12, outputs O1 to O3 in bits 0 to 2.
inline constexpr int16_t DigInCount = 5;
inline constexpr int16_t DigOutCount = 3;
inline constexpr int InputFirstBit = 8;
inline constexpr int OutputFirstBit = 0;

// The function of input 1 to 5 (P500 to P504) and of output 1 to 3 (P550 to P552).
int16_t InputFunctionObject(int16_t input);
int16_t OutputFunctionObject(int16_t output);

// The click areas in twips of the window's inner area, numbered 1 to 10:
// 1 to 5 the clamps of E1 to E5, 6 to 8 those of O1 to O3, 9 the input
// inversion marks, 10 the output inversion marks; they lie over each other
// in that order. An index outside 1 to 10 is a run-time error.
inline constexpr int HotSpotCount = 10;
QRect HotSpotArea(int index);
TerminalModel::ConfigTarget HotSpotTarget(int index);

// A terminal's configuration: input 1 to 5 in the input window, output 1
// to 3 in the output window.
TerminalModel::ConfigTarget InputTarget(int16_t input);
TerminalModel::ConfigTarget OutputTarget(int16_t output);

// The two Sub-D sockets open the generic edit dialog: the step/direction
// socket for P22, the resolver socket for P71.
TerminalModel::ConfigTarget StepDirTarget();
TerminalModel::ConfigTarget ResolverTarget();

} // namespace ExtBoardModel
