/*
 * Maps the recorder's source indexes to a unit class, unit text, display pattern and a scaling
 * between the drive's raw 16-bit values and real values. One constant table row per index 0 to
 * LastSource holds these, and every public function looks its row up through row(). RawToReal
 * scales samples read from the drive, while TrigRealToRaw brings a typed trigger level into the
 * raw units the drive compares. Both switch on the row's Rule; some rules also depend on the
 * parameter set number or the drive's software version. Source names come from the parameter set's
 * recorder selection strings.
 */
#include "recorder/RecorderSources.h"

#include "comm/DriveObject.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "recorder/modNormalization.h"
#include "services/globals.h"

#include <array>

namespace RecorderSources {

namespace {

// From this software version on the drive scales its currents by 16 and
// its phase currents no longer by 1.5.
constexpr int32_t Version16 = 1038;
// From this parameter set on the drive reports currents 7 to 10 in the newer
// scaling.
constexpr int16_t NewCurrentScalingSet = 120;

// How a source's raw value and real value relate; the two directions of a
// row follow their own rules and are not always inverses.
enum class Rule {
    Plain,          // r; Int(v)
    // Real values fall as raw values rise: raw -2500 reads 2.5 V. A 2.5 V trigger with P306 = 100
    // and P307 = 900 gives 2.5 / 10 x 800 + 100 = 300.
    AnalogInput,    // -r / 1000; Int(v / 10 x (P307 - P306) + P306)
    // For example, 1500 rpm corresponds to raw 6000.
    Speed,          // r / 4; Int(v / 0.25)
    // For example, raw 16384 reads 1.0 Vs.
    Flux,           // 2 r / 32768; Int(v x 32768 / 2)
    Current,        // current scaling of the parameter set; CurrRealToRaw
    DcVoltage,      // r / 10; VoltRealToRaw, x 1.5 from version 1038 on
    // This always uses the older current conversion, whatever the parameter set; before 1038 the
    // factors multiply to 2.121.
    PhaseCurrent,   // CurrRawToReal x 1.414 (x 1.5 before version 1038)
    MotorVoltage,   // r / 10; Int(v / 325 x 2048)
    // 50 Hz corresponds to raw 204.
    Frequency,      // r x 50 / 204; Int(v / 50 x 204)
    // Raw 16384 reads 90 degrees.
    Angle,          // r x 180 / 32768; Int(v / 180 x 32768)
};

// unitClass None makes FormatRecValue show the bare number; pattern is the number format passed to
// modParamSet::FormatNumber.
struct SourceRow {
    int16_t unitClass;
    const char *unit;
    const char *pattern;
    Rule rule;
};

// Indexed by the source index.
constexpr std::array<SourceRow, LastSource + 1> Sources{{
    {None, "", "0", Rule::Plain},                    // 0: channel off
    {Volt, "V", "0.00", Rule::AnalogInput},          // 1
    {Rpm, "rpm", "0", Rule::Speed},                  // 2
    {Rpm, "rpm", "0", Rule::Speed},                  // 3
    {Rpm, "rpm", "0", Rule::Speed},                  // 4
    {Rpm, "rpm", "0", Rule::Speed},                  // 5
    {VoltSecond, "Vs", "0.00", Rule::Flux},          // 6
    {Ampere, "A", "0.00", Rule::Current},            // 7
    {Ampere, "A", "0.00", Rule::Current},            // 8
    {Ampere, "A", "0.00", Rule::Current},            // 9
    {Ampere, "A", "0.00", Rule::Current},            // 10
    {Volt, "V", "0", Rule::DcVoltage},               // 11
    {Volt, "V", "0", Rule::DcVoltage},               // 12
    {Ampere, "A", "0.00", Rule::PhaseCurrent},       // 13
    {Ampere, "A", "0.00", Rule::PhaseCurrent},       // 14
    {Ampere, "A", "0.00", Rule::PhaseCurrent},       // 15
    {Volt, "V", "0", Rule::MotorVoltage},            // 16
    {Hertz, "Hz", "0.0", Rule::Frequency},           // 17
    {Hertz, "Hz", "0.0", Rule::Frequency},           // 18
    {Degree, "\u00B0", "0", Rule::Angle},            // 19
    {VoltSecond, "Vs", "0.00", Rule::Flux},          // 20
    {None, "", "0", Rule::Plain},                    // 21
    {None, "", "0", Rule::Plain},                    // 22
    {None, "", "0", Rule::Plain},                    // 23
    {None, "", "0", Rule::Plain},                    // 24
    {None, "", "0", Rule::Plain},                    // 25
}};

// The drive's recorder passes index 26 through unscaled as well.
constexpr int16_t LastPlainSource = 26;

// Gives null outside 0 to LastSource. The callers then fall back to unit class None, an empty
// unit, "<err>", or a value of 0.
const SourceRow *row(int16_t source)
{
    if (source < 0 || source > LastSource)
        return nullptr;
    return &Sources[static_cast<size_t>(source)];
}

} // namespace

int16_t UnitClass(int16_t source)
{
    const SourceRow *r = row(source);
    return r ? r->unitClass : static_cast<int16_t>(None);
}

QString UnitText(int16_t source)
{
    const SourceRow *r = row(source);
    return r ? QString::fromUtf8(r->unit) : QString();
}

QString FormatRecValue(float value, int16_t source)
{
    const SourceRow *r = row(source);
    if (!r)
        return QStringLiteral("<err>");
    QString text = modParamSet::FormatNumber(value, QString::fromLatin1(r->pattern));
    if (r->unitClass != None)
        text += QLatin1Char(' ') + QString::fromUtf8(r->unit);
    return text;
}

float RawToReal(int16_t raw, int16_t source)
{
    const SourceRow *r = row(source);
    // Outside the table, only index 26 is passed through as its raw number; any other index reads
    // 0.
    if (!r)
        return source == LastPlainSource ? static_cast<float>(raw) : 0.0f;
    const double x = raw;
    switch (r->rule) {
    case Rule::Plain:
        return static_cast<float>(x);
    case Rule::AnalogInput:
        return static_cast<float>(-x / 1000.0);
    case Rule::Speed:
        return static_cast<float>(x / 4.0);
    case Rule::Flux:
        return static_cast<float>(2.0 * x / 32768.0);
    case Rule::Current:
        // From parameter set 120 on, the newer conversion is used; with no parameter set loaded,
        // the older one is used.
        if (gParamSet && gParamSet->iParSetNo() >= NewCurrentScalingSet)
            return modNormalization::CurrRawToRealNew(raw, 0);
        return modNormalization::CurrRawToReal(raw);
    case Rule::DcVoltage:
    case Rule::MotorVoltage:
        return static_cast<float>(x / 10.0);
    case Rule::PhaseCurrent: {
        // RawToReal reads the version from gSwVersion, while TrigRealToRaw reads the
        // SoftwareVersion parameter value.
        double real = static_cast<double>(modNormalization::CurrRawToReal(raw)) * 1.414;
        if (gSwVersion < Version16)
            real *= 1.5;
        return static_cast<float>(real);
    }
    case Rule::Frequency:
        return static_cast<float>(x * 50.0 / 204.0);
    case Rule::Angle:
        return static_cast<float>(x * 180.0 / 32768.0);
    }
    return 0.0f;
}

int16_t TrigRealToRaw(float value, int16_t source)
{
    using modNormalization::IntToRaw;
    const SourceRow *r = row(source);
    if (!r)
        return 0;
    const double v = value;
    switch (r->rule) {
    case Rule::Plain:
        return IntToRaw(v);
    case Rule::AnalogInput: {
        // The ADC adjustments measured at 0 V and 10 V give a linear map from volts to raw units.
        const double at0V = modParamSet::GivenValueOf(DriveObject::AdcAdjustment0V);
        const double at10V = modParamSet::GivenValueOf(DriveObject::AdcAdjustment10V);
        return IntToRaw(v / 10.0 * (at10V - at0V) + at0V);
    }
    case Rule::Speed:
        return IntToRaw(v / 0.25);
    case Rule::Flux:
        return IntToRaw(v * 32768.0 / 2.0);
    case Rule::Current:
        // The trigger level uses CurrRealToRaw for every parameter set, whereas RawToReal switches
        // to the newer conversion from set 120 on.
        return modNormalization::CurrRealToRaw(value);
    case Rule::DcVoltage:
        if (modParamSet::GivenValueOf(DriveObject::SoftwareVersion) < Version16)
            return modNormalization::VoltRealToRaw(value);
        // From version 1038 on, the older raw voltage is scaled by 1.5 and rounded into 16 bits
        // again.
        return modNormalization::RoundToRaw16(modNormalization::VoltRealToRaw(value) * 1.5);
    case Rule::PhaseCurrent:
        // The level is divided by 1.414, and before 1038 also by 1.5, before the current
        // conversion.
        if (modParamSet::GivenValueOf(DriveObject::SoftwareVersion) >= Version16)
            return modNormalization::CurrRealToRaw(static_cast<float>(v / 1.414));
        return modNormalization::CurrRealToRaw(static_cast<float>(v / 1.5 / 1.414));
    case Rule::MotorVoltage:
        return IntToRaw(v / 325.0 * 2048.0);
    case Rule::Frequency:
        return IntToRaw(v / 50.0 * 204.0);
    case Rule::Angle:
        return IntToRaw(v / 180.0 * 32768.0);
    }
    return 0;
}

QString SourceName(int16_t source)
{
    if (gParamSet) {
        // The index, written as text, is the key. Without a parameter set or a matching entry, the
        // number itself serves as the name.
        if (const clsValKeyTag *tag = gParamSet->colRecSelStrings().find(QString::number(source)))
            return tag->Value().toString();
    }
    return QString::number(source);
}

QStringList SourceListItems()
{
    QStringList items;
    if (!gParamSet)
        return items;
    const KeyedCollection<clsValKeyTag> &names = gParamSet->colRecSelStrings();
    // Entries are looked up by keys "0", "1" and so on in turn, so item i of the list is source i.
    for (int i = 0; i < names.count(); ++i)
        items.append(QString::number(i) + QStringLiteral(": ")
                     + names.item(QString::number(i)).Value().toString());
    return items;
}

} // namespace RecorderSources
