#include "terminal/ExtBoardModel.h"

#include <array>

namespace ExtBoardModel {

namespace {

constexpr int16_t ObjP499 = 0x21F3;   // P500 is input 1
constexpr int16_t ObjP549 = 0x2225;   // P550 is output 1

using TerminalModel::EditParameter;
using TerminalModel::InputWindow;
using TerminalModel::OutputWindow;

struct BoardHotSpot {
    QRect area;
    TerminalModel::ConfigTarget target;
};

const std::array<BoardHotSpot, HotSpotCount> HotSpots{{
    {QRect(0, 0, 855, 315), {InputWindow, ObjP499 + 1}},      // clamps of E1 to E5
    {QRect(0, 300, 855, 315), {InputWindow, ObjP499 + 2}},
    {QRect(0, 600, 855, 315), {InputWindow, ObjP499 + 3}},
    {QRect(0, 900, 855, 315), {InputWindow, ObjP499 + 4}},
    {QRect(0, 1200, 855, 315), {InputWindow, ObjP499 + 5}},
    {QRect(0, 1575, 855, 315), {OutputWindow, ObjP549 + 1}},   // clamps of O1 to O3
    {QRect(0, 1875, 855, 315), {OutputWindow, ObjP549 + 2}},
    {QRect(0, 2175, 855, 315), {OutputWindow, ObjP549 + 3}},
    {QRect(900, 0, 255, 1515), {nullptr, ObjP510}},            // input inversion marks
    {QRect(900, 1575, 255, 915), {nullptr, ObjP560}},          // output inversion marks
}};

const BoardHotSpot &HotSpotOf(int index)
{
    return HotSpots.at(static_cast<size_t>(index - 1));
}

} // namespace

bool BoardSupported(int32_t swVersion)
{
    return swVersion >= MinSwVersion;
}

int16_t InputFunctionObject(int16_t input)
{
    return static_cast<int16_t>(ObjP499 + input);
}

int16_t OutputFunctionObject(int16_t output)
{
    return static_cast<int16_t>(ObjP549 + output);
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
    return {EditParameter, ObjP22};
}

TerminalModel::ConfigTarget ResolverTarget()
{
    return {EditParameter, ObjP71};
}

} // namespace ExtBoardModel
