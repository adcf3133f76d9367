#include "recorder/RecorderSettings.h"

#include "comm/TypedNumber.h"
#include "platform/RuntimeError.h"
#include "recorder/RecorderSources.h"
#include "services/modVBLM_RTR.h"

#include <algorithm>

namespace RecorderSettings {

namespace {

// Its raw values run against the volts shown (real = -raw / 1000).
constexpr int16_t InvertedSource = 1;

// Why a level could not be converted, in words the user can act on.
QString conversionFault(const RuntimeError &error, int16_t source)
{
    using RecorderSources::UnitClass;
    if (error.number() == ErrNo::DivisionByZero && UnitClass(source) == RecorderSources::Volt)
        return modVBLM_RTR::GetText(TextId::VoltageReferenceNotRead);
    if (error.number() == ErrNo::DivisionByZero && UnitClass(source) == RecorderSources::Ampere)
        return modVBLM_RTR::GetText(TextId::TheCurrentScalingP321Is0);
    if (error.number() == ErrNo::Overflow)
        return modVBLM_RTR::GetText(TextId::ItLiesOutsideTheRangeOf);
    return error.text();
}

} // namespace

int16_t TriggerSource(int16_t ctrlWord, int16_t source1, int16_t source2)
{
    return (ctrlWord & Channel2Bit) != 0 ? source2 : source1;
}

bool ChosenFallingEdge(int16_t ctrlWord, int16_t source1, int16_t source2)
{
    const bool bit = (ctrlWord & FallingEdgeBit) != 0;
    return TriggerSource(ctrlWord, source1, source2) == InvertedSource ? !bit : bit;
}

std::optional<Refusal> Gather(const Entries &entries, RecorderState &state)
{
    if (entries.pretrigger < 0 || entries.pretrigger > MaxPretrigger)
        return Refusal{Field::Pretrigger,
                       modVBLM_RTR::GetText(TextId::PretriggerLead) + QString::number(entries.pretrigger) + modVBLM_RTR::GetText(TextId::OutOfBounds099),
                       modVBLM_RTR::GetText(TextId::ReadingNumber)};
    state.iPretrigger = static_cast<int16_t>(entries.pretrigger);

    int16_t ctrlWord = 0;
    if (entries.fallingEdge)
        ctrlWord |= FallingEdgeBit;
    if (entries.triggerOnChannel2)
        ctrlWord |= Channel2Bit;
    ctrlWord |= static_cast<int16_t>(state.iTimeBase & TimeBaseMask);
    // An empty source list has no entry chosen: the channel is off.
    state.iSource1 = std::max<int16_t>(entries.source1, 0);
    state.iSource2 = std::max<int16_t>(entries.source2, 0);
    const int16_t source = TriggerSource(ctrlWord, state.iSource1, state.iSource2);
    // The edge is settled with the sources, before the level: a refused
    // level then leaves a control word that still fits the sources stored.
    if (source == InvertedSource)
        ctrlWord ^= FallingEdgeBit;
    state.iCtrlWord = ctrlWord;

    float level = 0.0f;
    try {
        level = TypedNumber::Single(entries.triggerLevel);
    } catch (const RuntimeError &) {
        return Refusal{Field::TriggerLevel, modVBLM_RTR::GetText(TextId::WrongFormatOfTriggervalue) + entries.triggerLevel,
                       modVBLM_RTR::GetText(TextId::ReadingValue)};
    }
    try {
        state.iTrigValue = RecorderSources::TrigRealToRaw(level, source);
    } catch (const RuntimeError &error) {
        return Refusal{Field::TriggerLevel,
                       modVBLM_RTR::GetText(TextId::TheTriggerLevel) + entries.triggerLevel + modVBLM_RTR::GetText(TextId::CanNotBeConvertedIntoThe)
                           + conversionFault(error, source),
                       modVBLM_RTR::GetText(TextId::ReadingValue)};
    }
    return std::nullopt;
}

} // namespace RecorderSettings
