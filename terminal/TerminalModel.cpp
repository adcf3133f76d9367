/*
 * Computes what the terminal window shows and opens, from bits, raw values and two fixed tables.
 * Only FunctionTextOf and AnaInMode read the parameter set; every other function works from its
 * arguments alone. The window keeps the previous word and the range shown so far, and passes them
 * back in on each poll.
 */
#include "terminal/TerminalModel.h"

#include "comm/DriveObject.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "services/modVBLM_RTR.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace TerminalModel {

namespace {

// The array index is the P32 value. The bipolar range's bar runs from 0 to 20 because its value is
// shifted by 10 before it is drawn.
const std::array<AnaInRange, 3> AnaInRanges{{
    {0.0, 10.0, "V", 2},    // 0 to 10 V
    {4.0, 20.0, "mA", 1},   // 4 to 20 mA
    {0.0, 20.0, "V", 2},    // -10 to +10 V, the bar shows the value + 10
}};
constexpr int16_t CurrentRange = 1;
constexpr int16_t BipolarRange = 2;

// The modes of P23 whose reference comes from the analog input's
// position or torque pair.
constexpr int16_t CtrlSensorlessTorque = 3;
constexpr int16_t CtrlTorque = 4;
constexpr int16_t CtrlPosition = 5;
// No pair: the analog input's window offers the three references.
constexpr int16_t AnyReference = -1;

// The width of an area that stretches is set with the window's.
constexpr int Stretched = 0;

// A width of Stretched is replaced by the window, as the header describes. Clamp areas step by 300
// twips and are 315 high, so they overlap.
const std::array<HotSpot, HotSpotCount> HotSpots{{
    {QRect(900, 1200, 255, 1515), false, {nullptr, DriveObject::DigitalInputInversion}},        // the column of inversion marks
    {QRect(0, 0, Stretched, 675), true, {AnaInWindow, DriveObject::AnalogInputSpeed}},          // analog input, clamps 1 and 2
    {QRect(0, 2940, Stretched, 675), true, {OutputWindow, DriveObject::AnalogOutputFunction}},  // analog output, clamps 11 and 12
    {QRect(0, 3600, Stretched, 915), true, {OutputWindow, DriveObject::RelayFunction}},         // relay, clamps 13 to 15
    {QRect(0, 1200, 855, 315), false, {InputWindow, DriveObject::Param(40)}},                   // clamps 5 to 9
    {QRect(0, 1500, 855, 315), false, {InputWindow, DriveObject::Param(41)}},
    {QRect(0, 1800, 855, 315), false, {InputWindow, DriveObject::Param(42)}},
    {QRect(0, 2100, 855, 315), false, {InputWindow, DriveObject::Param(43)}},
    {QRect(0, 2400, 855, 315), false, {InputWindow, DriveObject::Param(44)}},
}};

} // namespace

int16_t DigInFunctionObject(int16_t input)
{
    return static_cast<int16_t>(DriveObject::DigitalInputFunctions + input - 1);
}

FunctionText FunctionTextOf(int16_t object)
{
    const clsParamTag *param = modParamSet::FindParam(object);
    // The "not read" text is given only for a parameter that exists but has no value yet. A
    // parameter the set lacks falls through to FunctionTermOf.
    if (param != nullptr && !param->fValueRead())
        return {modVBLM_RTR::GetText(TextId::NotRead), true};
    return {modParamSet::FunctionTermOf(object), false};
}

QColor InputOnColor()
{
    return {0, 255, 0};
}

QColor OutputOnColor()
{
    return {255, 255, 0};
}

QColor LampOffColor()
{
    return {128, 128, 128};
}

QVector<LampChange> ChangedLamps(int16_t previous, int16_t word, int firstBit, int count, bool force)
{
    QVector<LampChange> changes;
    for (int lamp = 1; lamp <= count; ++lamp) {
        // Take firstBit 8 and lamp 3: that is bit 10, mask 0x0400. Both words are cast to unsigned
        // first, so bit 15 is tested the same way as any other bit.
        const uint16_t mask = static_cast<uint16_t>(1u << (firstBit + lamp - 1));
        const bool on = (static_cast<uint16_t>(word) & mask) != 0;
        const bool was = (static_cast<uint16_t>(previous) & mask) != 0;
        // With force, every one of the count lamps is returned, even when the word is unchanged.
        if (force || on != was)
            changes.append({lamp, on});
    }
    return changes;
}

QVector<Mark> InversionMarks(std::optional<int16_t> inversion, int count)
{
    QVector<Mark> marks;
    for (int i = 0; i < count; ++i) {
        if (!inversion)
            marks.append(Mark::NotRead);
        else
            marks.append((static_cast<uint16_t>(*inversion) & (1u << i)) != 0 ? Mark::Inverted : Mark::None);
    }
    return marks;
}

const AnaInRange *AnaInRangeOf(int16_t mode)
{
    if (mode < 0 || mode >= static_cast<int16_t>(AnaInRanges.size()))
        return nullptr;
    return &AnaInRanges[static_cast<size_t>(mode)];
}

std::optional<int16_t> AnaInMode()
{
    try {
        // Any exception from the read gives 0, not only a missing parameter.
        return modParamSet::ReadValueOf(DriveObject::AnalogInputRange);
    } catch (...) {
        // A description without the range parameter: 0 to 10 V.
        return 0;
    }
}

const AnaInRange *AnaInRangeAfter(std::optional<int16_t> mode, const AnaInRange *shown)
{
    // A P32 that is not read clears the range even after one was shown. An unknown value keeps the
    // range shown so far.
    if (!mode)
        return nullptr;
    const AnaInRange *range = AnaInRangeOf(*mode);
    return range != nullptr ? range : shown;
}

BarReading AnaInReading(int16_t raw, std::optional<int16_t> mode, const AnaInRange *shown, double barMin,
                        double barMax)
{
    // The drive's own arithmetic is single precision.
    float value = static_cast<float>(raw) / 1000.0f;
    // Raw 6000 in the current range gives 6.0 × 2 = 12.0 mA.
    if (mode == CurrentRange)
        value *= 2.0f;
    BarReading reading;
    if (shown != nullptr) {
        reading.text = modParamSet::FormatNumber(value, modParamSet::DigitsFormat(shown->decimals))
                       + QLatin1Char(' ') + QLatin1String(shown->unit);
    } else {
        // With no range yet, the text is up to 7 significant digits followed by a space and no
        // unit.
        reading.text = QLocale().toString(static_cast<double>(value), 'g', 7) + QLatin1Char(' ');
    }
    if (mode == BipolarRange)
        value += 10.0f;
    reading.bar = std::clamp(static_cast<double>(value), barMin, barMax);
    return reading;
}

BarReading AnaOutReading(float raw)
{
    // Raw 1234 gives a text of 12.34 V and a bar limited to 10.
    const float volts = raw / 100.0f;
    return {modParamSet::FormatNumber(volts, QStringLiteral("0.00")) + QStringLiteral(" V"),
            std::clamp(static_cast<double>(volts), AnaOutBarMin, AnaOutBarMax)};
}

ConfigTarget DigInTarget(int16_t input)
{
    return {InputWindow, DigInFunctionObject(input)};
}

int16_t AnaInConfigObject(std::optional<int16_t> ctrlMode)
{
    if (!ctrlMode)
        return AnyReference;
    // These comparisons hold only for a P23 that has been read; any other mode, including 0, gets
    // the speed pair.
    if (ctrlMode == CtrlPosition)
        return DriveObject::AnalogInputPosition;
    if (ctrlMode == CtrlSensorlessTorque || ctrlMode == CtrlTorque)
        return DriveObject::AnalogInputTorque;
    return DriveObject::AnalogInputSpeed;
}

const HotSpot &HotSpotOf(int index)
{
    // This index is 0-based, unlike the extension board's. at() throws for any index outside the
    // table.
    return HotSpots.at(static_cast<size_t>(index));
}

ConfigTarget HotSpotTarget(int index, std::optional<int16_t> ctrlMode)
{
    ConfigTarget target = HotSpotOf(index).target;
    if (index == AnaInHotSpot)
        target.object = AnaInConfigObject(ctrlMode);
    return target;
}

const QVector<int> &HotSpotStacking()
{
    // The inversion marks go on after the wide areas, and the clamps go on last. The 15-twip
    // overlap between neighbouring clamps therefore goes to the lower clamp.
    static const QVector<int> order{1, 2, 3, 0, 4, 5, 6, 7, 8};
    return order;
}

} // namespace TerminalModel
