/*
 * Maps drive object indexes to the ten digital inputs and back: five of the drive, five of the
 * extension board. Each input owns four parameters at a fixed offset from its group's first ones,
 * and three position-set values found through PositionSetBinding. Of finds the input an object
 * belongs to, Object gives a field's object index, and Enabled says from the function code which
 * fields count. ChoiceTexts and ChoiceObject build the list offered when no input is named.
 */
#include "ctrlcfg/InputBinding.h"

#include "comm/DriveObject.h"
#include "ctrlcfg/PositionSetBinding.h"
#include "services/modVBLM_RTR.h"

#include <algorithm>

namespace {

constexpr int Inputs = 5;
// The drive's inputs start position sets 1 to 5, the board's sets 6 to 10.
constexpr int BoardFirstSet = 5;
constexpr int32_t DriveCaptionText = TextId::ConfigureDigitalInputL;
constexpr int32_t BoardCaptionText = TextId::ConfigureDigitalInputE;
constexpr int32_t BoardSuffixText = TextId::ExtensionBoardTail;
// The drive's inputs are named after their clamps 5 to 9.
constexpr int FirstClamp = 5;

// The first parameter of each of an input's own fields; input m adds m.
struct Group {
    int function;
    int secondList;
    int value1;
    int value2;
};
// Drive input m uses P40+m for its function, P610+m for the second list, P45+m and P50+m for its
// values; board input m uses P500+m, P540+m, P520+m and P530+m.
constexpr Group DriveInputs{40, 610, 45, 50};
constexpr Group BoardInputs{500, 540, 520, 530};

// The function codes that use a field.
struct EnableRow {
    InputBinding::Field field;
    int32_t firstCode;
    int32_t lastCode;
};
// Function code 5 or 8 enables Value1, 26 enables Value2, 22 enables all three fixed values, and
// 21 to 25 enable the second list.
constexpr EnableRow EnableTable[] = {
    {InputBinding::Value1, 5, 5},
    {InputBinding::Value1, 8, 8},
    {InputBinding::Value2, 26, 26},
    {InputBinding::Fixed1, 22, 22},
    {InputBinding::Fixed2, 22, 22},
    {InputBinding::Fixed3, 22, 22},
    {InputBinding::SecondList, 21, 25},
};

bool inGroup(int32_t iCfgObj, const Group &group, int &m)
{
    for (int first : {group.function, group.value1, group.value2, group.secondList}) {
        // A match needs the object from Param(first) up to, but not including, Param(first + 5); m
        // is its distance from Param(first).
        if (iCfgObj >= DriveObject::Param(first) && iCfgObj < DriveObject::Param(first + Inputs)) {
            m = iCfgObj - DriveObject::Param(first);
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<InputBinding> InputBinding::Of(int32_t iCfgObj)
{
    int m = 0;
    // The drive's inputs are tested before the board's.
    if (inGroup(iCfgObj, DriveInputs, m))
        return InputBinding(false, m);
    if (inGroup(iCfgObj, BoardInputs, m))
        return InputBinding(true, m);
    return std::nullopt;
}

bool InputBinding::Enabled(Field field, int32_t functionCode)
{
    if (field == Function)
        return true;
    return std::any_of(std::begin(EnableTable), std::end(EnableTable), [&](const EnableRow &row) {
        return row.field == field && functionCode >= row.firstCode && functionCode <= row.lastCode;
    });
}

int16_t InputBinding::Object(Field field) const
{
    const Group &group = m_board ? BoardInputs : DriveInputs;
    // The set index passed on: drive input m gives m, board input m gives 5 + m, so E2 (m = 1)
    // gives 6.
    const int set = m_board ? BoardFirstSet + m_m : m_m;
    switch (field) {
    case Function: return DriveObject::Param(group.function + m_m);
    case SecondList: return DriveObject::Param(group.secondList + m_m);
    case Value1: return DriveObject::Param(group.value1 + m_m);
    case Value2: return DriveObject::Param(group.value2 + m_m);
    case Fixed1: return PositionSetBinding::RowObject(set, 0);
    case Fixed2: return PositionSetBinding::RowObject(set, 1);
    case Fixed3: return PositionSetBinding::RowObject(set, 2);
    }
    // Reached only for a value outside the enum.
    return 0;
}

QString InputBinding::Caption() const
{
    if (m_board)
        return modVBLM_RTR::GetText(BoardCaptionText) + QString::number(m_m + 1) + modVBLM_RTR::GetText(BoardSuffixText);
    // Drive input m = 2 gets clamp number 7; board input m = 2 gets number 3 between its text and
    // suffix.
    return modVBLM_RTR::GetText(DriveCaptionText) + QString::number(m_m + FirstClamp);
}

QStringList InputBinding::ChoiceTexts()
{
    QStringList texts;
    for (int m = 0; m < Inputs; ++m)
        texts.append(InputBinding(false, m).Caption());
    for (int m = 0; m < Inputs; ++m)
        texts.append(InputBinding(true, m).Caption());
    return texts;
}

int32_t InputBinding::ChoiceObject(int entry)
{
    // Entries 1 to 5 give drive inputs 0 to 4, and 6 to 10 give board inputs 0 to 4; entry 7 opens
    // board input 1.
    const bool board = entry > Inputs;
    return InputBinding(board, board ? entry - 1 - Inputs : entry - 1).Object(Function);
}
