/*
 * Looks up the extension board's data. One fixed table holds ten click areas, each paired with
 * what a click opens, and is read by 1-based index through HotSpotOf. HotSpotArea and
 * HotSpotTarget take the same index and return the two halves of the same row. The function
 * objects of the board's terminals are offsets from the DriveObject bases. None of the code reads
 * the drive or the parameter set.
 */
#include "terminal/ExtBoardModel.h"

#include "comm/DriveObject.h"

#include <array>

namespace ExtBoardModel {

namespace {

using DriveObject::Param;
using TerminalModel::EditParameter;
using TerminalModel::InputWindow;
using TerminalModel::OutputWindow;

struct BoardHotSpot {
    QRect area;
    TerminalModel::ConfigTarget target;
};

// The clamp areas are 315 twips high but step by 300, so each one overlaps the next by 15 twips.
// The two inversion rows have no window key, so a click goes through the configuration dispatch.
const std::array<BoardHotSpot, HotSpotCount> HotSpots{{
    {QRect(0, 0, 855, 315), {InputWindow, Param(500)}},                          // clamps of E1 to E5
    {QRect(0, 300, 855, 315), {InputWindow, Param(501)}},
    {QRect(0, 600, 855, 315), {InputWindow, Param(502)}},
    {QRect(0, 900, 855, 315), {InputWindow, Param(503)}},
    {QRect(0, 1200, 855, 315), {InputWindow, Param(504)}},
    {QRect(0, 1575, 855, 315), {OutputWindow, Param(550)}},                      // clamps of O1 to O3
    {QRect(0, 1875, 855, 315), {OutputWindow, Param(551)}},
    {QRect(0, 2175, 855, 315), {OutputWindow, Param(552)}},
    {QRect(900, 0, 255, 1515), {nullptr, DriveObject::ExtInputInversion}},       // input inversion marks
    {QRect(900, 1575, 255, 915), {nullptr, DriveObject::ExtOutputInversion}},    // output inversion marks
}};

const BoardHotSpot &HotSpotOf(int index)
{
    // The index is shifted from 1-based to 0-based. For 0 or 11, at() throws std::out_of_range; an
    // index of 0 wraps to a huge size_t and also throws.
    return HotSpots.at(static_cast<size_t>(index - 1));
}

} // namespace

bool BoardSupported(int32_t swVersion)
{
    // Version 3100 itself already has the board.
    return swVersion >= MinSwVersion;
}

int16_t InputFunctionObject(int16_t input)
{
    // Input 1 gives the base object and input 5 gives the base + 4. The input number is not
    // checked, so 0 or 6 falls outside the five.
    return static_cast<int16_t>(DriveObject::ExtInputFunctions + input - 1);
}

int16_t OutputFunctionObject(int16_t output)
{
    return static_cast<int16_t>(DriveObject::ExtOutputFunctions + output - 1);
}

QRect HotSpotArea(int index)
{
    return HotSpotOf(index).area;
}

TerminalModel::ConfigTarget HotSpotTarget(int index)
{
    return HotSpotOf(index).target;
}

TerminalModel::ConfigTarget InputTarget(int16_t input)
{
    return {InputWindow, InputFunctionObject(input)};
}

TerminalModel::ConfigTarget OutputTarget(int16_t output)
{
    return {OutputWindow, OutputFunctionObject(output)};
}

TerminalModel::ConfigTarget StepDirTarget()
{
    return {EditParameter, DriveObject::ControlLocation};
}

TerminalModel::ConfigTarget ResolverTarget()
{
    return {EditParameter, DriveObject::FeedbackType};
}

} // namespace ExtBoardModel
