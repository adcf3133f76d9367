/*
 * Maps the drive's five configurable outputs to their function and value parameters and caption
 * texts, and builds the list offered when no output is named. Of searches the table for either
 * parameter, and Caption builds the window title from the row's text and number.
 */
#include "ctrlcfg/OutputBinding.h"

#include "comm/DriveObject.h"
#include "services/modVBLM_RTR.h"

#include <array>

namespace OutputBinding {

namespace {

constexpr int32_t AnalogText = TextId::ConfigureAnalogOutput;
constexpr int32_t RelayText = TextId::ConfigureRelaisOutput;
constexpr int32_t BoardText = TextId::ConfigureDigitalOutputO;
// The relay's entry in the choice list has a text of its own.
constexpr int32_t RelayChoiceText = TextId::ConfigureRelayOutput;
constexpr int32_t BoardSuffixText = TextId::ExtensionBoardTail;
constexpr int BoardOutputs = 3;

struct Row {
    int functionPar;
    int valuePar;
    int32_t captionText;
    int number;
};

// Table order is also choice-list order: analog output, relay, then board outputs 1 to 3.
constexpr std::array<Row, 5> Outputs{{
    {55, 56, AnalogText, 0},
    {57, 58, RelayText, 0},
    {550, 570, BoardText, 1},
    {551, 571, BoardText, 2},
    {552, 572, BoardText, 3},
}};

Output outputOf(const Row &row)
{
    return {DriveObject::Param(row.functionPar), DriveObject::Param(row.valuePar), row.captionText,
            row.number};
}

} // namespace

QString Output::Caption() const
{
    const QString text = modVBLM_RTR::GetText(captionText);
    // Board output 2 gets its text followed by "2"; the drive's outputs, numbered 0, show the text
    // alone.
    return number > 0 ? text + QString::number(number) : text;
}

// The first row whose function or value parameter equals iCfgObj wins.
std::optional<Output> Of(int32_t iCfgObj)
{
    for (const Row &row : Outputs) {
        if (iCfgObj == DriveObject::Param(row.functionPar) || iCfgObj == DriveObject::Param(row.valuePar))
            return outputOf(row);
    }
    return std::nullopt;
}

QStringList ChoiceTexts()
{
    // The relay's entry uses its own choice text, and the board entries also get the board suffix.
    QStringList texts{modVBLM_RTR::GetText(AnalogText), modVBLM_RTR::GetText(RelayChoiceText)};
    for (int n = 1; n <= BoardOutputs; ++n)
        texts.append(modVBLM_RTR::GetText(BoardText) + QString::number(n) + modVBLM_RTR::GetText(BoardSuffixText));
    return texts;
}

int32_t ChoiceObject(int entry)
{
    // Entry 1 opens P55 and entry 5 P552; an entry outside 1 to 5 makes at() throw
    // std::out_of_range.
    return DriveObject::Param(Outputs.at(static_cast<size_t>(entry - 1)).functionPar);
}

} // namespace OutputBinding
