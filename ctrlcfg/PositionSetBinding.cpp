/*
 * Maps configuration object indices to sets of five consecutive objects and builds the set
 * captions and the list of choices.
 */
#include "ctrlcfg/PositionSetBinding.h"

#include "services/modVBLM_RTR.h"

namespace PositionSetBinding {

namespace {
constexpr int32_t FirstObject = 0x2000 + 700;
constexpr int ParamsPerSet = 5;
constexpr int32_t LastObjectTaken = 0x2000 + 797;
constexpr int32_t CaptionText = TextId::ConfigurePositionSet;
}

std::optional<int> SetOf(int32_t iCfgObj)
{
    if (iCfgObj < FirstObject || iCfgObj > LastObjectTaken)
        return std::nullopt;
    // Five objects per set: FirstObject + 12 gives set 2, captioned 3.
    return (iCfgObj - FirstObject) / ParamsPerSet;
}

int16_t RowObject(int k, int row)
{
    return static_cast<int16_t>(FirstObject + ParamsPerSet * k + row);
}

QString Caption(int k)
{
    return modVBLM_RTR::GetText(CaptionText) + QString::number(k + 1);
}

QStringList ChoiceTexts()
{
    QStringList texts;
    for (int k = 0; k < Sets; ++k)
        texts.append(Caption(k));
    return texts;
}

int32_t ChoiceObject(int entry)
{
    // Entries are 1-based: entry 1 opens row 0 of set 0.
    return RowObject(entry - 1, 0);
}

} // namespace PositionSetBinding
