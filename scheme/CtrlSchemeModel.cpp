#include "scheme/CtrlSchemeModel.h"

#include "comm/DriveObject.h"
#include "params/clsParamTag.h"
#include "params/modParamSet.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "resources/TextId.h"

#include <QLocale>
#include <algorithm>
#include <initializer_list>

namespace CtrlSchemeModel {

namespace {

constexpr int32_t NoObject = -1;

// Bit 15 of monitor sub-index 5: the drive's vector values are valid.
constexpr int32_t VectorsValid = 0x8000;
constexpr double PlotLimit = 100.0;

struct HotSpotDef {
    QRect twips;
    // The pop-up menu it opens; none: the configuration window registered
    // for it.
    const char *menu;
};

HotSpotAction Window(const QString &name, int32_t object)
{
    return {HotSpotAction::ConfigWindow, name, object};
}

HotSpotAction Menu(const char *name)
{
    return {HotSpotAction::PopupMenu, QLatin1String(name), NoObject};
}

// Each hot spot lies over the block of the diagram it opens.
const std::array<HotSpotDef, HotSpotCount> &HotSpots()
{
    static const std::array<HotSpotDef, HotSpotCount> table{{
        {QRect(120, 555, 630, 870), nullptr},             // reference source
        {QRect(6900, 1020, 735, 975), nullptr},           // PWM inverter
        {QRect(8130, 1110, 825, 825), "mnuPCtrlMotor"},   // motor
        {QRect(1035, 555, 630, 870), nullptr},            // limits
        {QRect(1995, 555, 1050, 870), nullptr},           // ramps
        {QRect(3375, 555, 1050, 870), nullptr},           // speed controller
        {QRect(3375, 1755, 885, 735), nullptr},           // flux controller
        {QRect(5445, 555, 1050, 1935), nullptr},          // current controllers
        {QRect(4260, 1755, 855, 735), nullptr},           // magnetising curve
        {QRect(6825, 2775, 870, 630), nullptr},           // DC brake
        {QRect(9000, 1335, 375, 375), nullptr},           // encoder
        {QRect(3375, 1545, 1050, 945), nullptr},          // V/f curve
    }};
    return table;
}

// The configuration window each hot spot opens, as the application
// registered it; none for a hot spot of a menu or of no window.
std::array<std::optional<HotSpotAction>, HotSpotCount> &registeredWindows()
{
    static std::array<std::optional<HotSpotAction>, HotSpotCount> windows;
    return windows;
}

// The diagram of each control mode; a row for "any" motor serves both.
struct ModeRow {
    int16_t controlMode;
    std::optional<int16_t> motorType;
    const char *key;
    std::initializer_list<int32_t> textIds;
    std::initializer_list<int> hotSpots;   // besides 0 to 3
    bool rampLabels;
};

const ModeRow ModeTable[] = {
    {0, std::nullopt, "vf", {TextId::VFControl}, {4, 9, 11}, true},
    {1, std::nullopt, "spd_ol_im", {TextId::SensorlessVelocityControlInductionMotor}, {4, 5, 7}, true},
    {2, SynchronousMotor, "spd_cl_sm", {TextId::VelocityControl, TextId::SynchronousMotor}, {4, 5, 7}, true},
    {2, 0, "spd_cl_im", {TextId::VelocityControl, TextId::InductionMotor}, {4, 5, 7}, true},
    {3, std::nullopt, "trq_ol_im", {TextId::SensorlessTorqueControlInductionMotor}, {5, 7}, false},
    {4, SynchronousMotor, "trq_cl_sm", {TextId::TorqueControl, TextId::SynchronousMotor}, {5, 7}, false},
    {4, 0, "trq_cl_im", {TextId::TorqueControl, TextId::InductionMotor}, {5, 7}, false},
    {5, SynchronousMotor, "pos_sm", {TextId::PositionControl, TextId::SynchronousMotor}, {4, 5, 7}, false},
    {5, 0, "pos_im", {TextId::PositionControl, TextId::InductionMotor}, {4, 5, 7}, false},
};

QString Number(double value, const char *pattern)
{
    return modParamSet::FormatNumber(value, QLatin1String(pattern));
}

double Clip(double value)
{
    return std::clamp(value, -PlotLimit, PlotLimit);
}

// A value label: its place and the width its longest text needs (one line).
QRect LabelAt(int left, int top, int widthPixels)
{
    constexpr int LabelHeight = Twips::FromPixels(16);
    return QRect(left, top, Twips::FromPixels(widthPixels), LabelHeight);
}

} // namespace

const QVector<ControlPlace> &ControlPlaces()
{
    static const QVector<ControlPlace> places{
        {"lblRampRef", LabelAt(1560, 150, 76)},
        {"lblRampOut", LabelAt(2760, 150, 76)},
        {"lblVoltage", LabelAt(8100, 120, 84)},
        {"lblCurrent", LabelAt(8100, 420, 84)},
        {"lblFrq", LabelAt(8100, 720, 84)},
        // Up to the encoder's signal line, wide enough for "not read" in
        // every language.
        {"lblActSpd", LabelAt(8040, 2880, 76)},
        {"lblActPos", LabelAt(7920, 3180, 84)},
        {"lblFluxRef", LabelAt(3480, 2940, 56)},
        {"lblFlux", LabelAt(3480, 3180, 56)},
        {"lblUQ", LabelAt(4320, 2880, 52)},
        {"lblUD", LabelAt(4320, 3180, 52)},
        {"lblQ", LabelAt(5100, 2880, 32)},
        {"lblD", LabelAt(5100, 3180, 32)},
        {"lblIQ", LabelAt(5580, 2880, 56)},
        {"lblID", LabelAt(5580, 3180, 56)},
        {"picVector", QRect(240, 1740, 1740, 1740)},
        {"cmdSelectControl", QRect(60, 120, 1425, 315)},
        {"imgEncoder", QRect(8940, 1380, 390, 1950)},
    };
    return places;
}

void RegisterHotSpots(const QString &window, const QVector<HotSpotTarget> &targets)
{
    for (const HotSpotTarget &target : targets) {
        const int index = target.hotSpot;
        if (index < 0 || index >= HotSpotCount || HotSpots()[static_cast<size_t>(index)].menu != nullptr
            || registeredWindows()[static_cast<size_t>(index)])
            throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
        const int32_t object = target.parameter < 0 ? NoObject : DriveObject::Param(target.parameter);
        registeredWindows()[static_cast<size_t>(index)] = Window(window, object);
    }
}

void UnregisterHotSpots()
{
    registeredWindows().fill(std::nullopt);
}

QRect HotSpotRect(int index)
{
    return HotSpots().at(static_cast<size_t>(index)).twips;
}

std::optional<HotSpotAction> HotSpotActionOf(int index, std::optional<int16_t> controlMode)
{
    if (index < 0 || index >= HotSpotCount)
        return std::nullopt;
    // In position control the ramp block is the trajectory and the position
    // controller: a menu offers the positioning ramps and the position gain.
    if (index == RampsHotSpot && controlMode == PositionControl)
        return Menu("mnuPCtrlPos");
    if (const char *menu = HotSpots()[static_cast<size_t>(index)].menu)
        return Menu(menu);
    return registeredWindows()[static_cast<size_t>(index)];
}

HotSpotAction SelectControlAction()
{
    return Window(QStringLiteral("frmEditParameter"), DriveObject::ControlMode);
}

std::optional<int16_t> ParameterOr(int16_t object, int16_t fallback)
{
    const clsParamTag *param = modParamSet::FindParam(object);
    if (param == nullptr)
        return fallback;
    if (!param->fValueRead())
        return std::nullopt;
    return param->iValue();
}

std::optional<double> RatedValue(int16_t object)
{
    const clsParamTag *param = modParamSet::FindParam(object);
    if (param == nullptr || !param->fValueRead())
        return std::nullopt;
    return param->ValueReal();
}

SchemeView ViewOf(std::optional<int16_t> controlMode, std::optional<int16_t> motorType, bool encoder)
{
    SchemeView view;
    const bool synchronous = motorType == SynchronousMotor;
    const bool vectorMode = controlMode != 0;
    for (int i = 0; i <= 3; ++i)
        view.hotSpots[static_cast<size_t>(i)] = true;
    view.encoder = encoder;
    view.hotSpots[EncoderHotSpot] = encoder;
    if (!controlMode) {
        view.notRead = true;
        view.modeTextIds = {TextId::NotRead};
        return view;
    }
    for (const ModeRow &row : ModeTable) {
        if (row.controlMode != controlMode)
            continue;
        // The mode's diagrams differ by motor: the mode is known, the
        // diagram is not.
        if (row.motorType && !motorType) {
            view.notRead = true;
            view.modeTextIds = {*row.textIds.begin(), TextId::NotRead};
            return view;
        }
        if (row.motorType && (*row.motorType == SynchronousMotor) != synchronous)
            continue;
        view.pictureKey = QLatin1String(row.key);
        view.modeTextIds = QVector<int32_t>(row.textIds);
        for (int spot : row.hotSpots)
            view.hotSpots[static_cast<size_t>(spot)] = true;
        view.rampLabels = row.rampLabels;
        break;
    }
    // The flux path exists only where the drive magnetises an induction
    // motor under vector control; the permanent magnet needs none.
    view.hotSpots[6] = view.hotSpots[8] = vectorMode && !synchronous;
    view.fluxLabels = !(vectorMode && synchronous);
    view.vectorPlot = vectorMode;
    return view;
}

QString RampText(int16_t value)
{
    return QString::number(value) + QStringLiteral(" rpm");
}

QString ActSpdText(float value)
{
    return Number(value, "0") + QStringLiteral(" rpm");
}

QString ActPosText(int32_t value)
{
    return QString::number(value);
}

QString CurrentText(int16_t value)
{
    return Number(value / 100.0, "0.00") + QStringLiteral(" A");
}

QString VoltageText(int16_t value)
{
    return Number(value, "0") + QStringLiteral(" V");
}

QString FreqText(int16_t value)
{
    return Number(value / 204.0 * 50.0, "0.0") + QStringLiteral(" Hz");
}

QString FluxText(float value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 7) + QStringLiteral(" %");
}

std::optional<VectorEnds> VectorEndsOf(int32_t monitorStatus, int16_t ud, int16_t uq, int16_t id, int16_t iq,
                                       std::optional<double> ratedVoltage, std::optional<double> ratedCurrent)
{
    if ((monitorStatus & VectorsValid) == 0)
        return std::nullopt;
    // A rated value of 0 (or none) would put the tips at infinity.
    if (!ratedVoltage || !ratedCurrent || *ratedVoltage == 0.0 || *ratedCurrent == 0.0)
        return std::nullopt;
    const double u = *ratedVoltage;
    const double i = *ratedCurrent;
    return VectorEnds{QPointF(Clip(ud / u * 100.0), Clip(uq / u * 100.0)),
                      QPointF(Clip(id / 100.0 / i * 100.0), Clip(iq / 100.0 / i * 100.0))};
}

} // namespace CtrlSchemeModel
