#pragma once

#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

// The control-scheme window without its widgets: which diagram, caption and
// controls a control mode (numbered as P23) and a motor type (P105) show,
// what each hot spot over the diagram opens, the texts of the live values
// and the end points of the voltage and current vectors.
namespace CtrlSchemeModel {

constexpr int16_t PositionControl = 5;
constexpr int16_t SynchronousMotor = 1;

// The hot spots, each over the block of the diagram it opens. The
// encoder's is shown with the encoder picture.
enum HotSpotIndex : int {
    ReferenceSourceHotSpot,
    InverterHotSpot,
    MotorHotSpot,
    LimitsHotSpot,
    RampsHotSpot,
    SpeedControllerHotSpot,
    FluxControllerHotSpot,
    CurrentControllersHotSpot,
    MagnetisingCurveHotSpot,
    DCBrakeHotSpot,
    EncoderHotSpot,
    VfCurveHotSpot,
    HotSpotCount
};
// The window's client area and every position below are in twips of a
// 96 dpi screen (15 to the pixel).
constexpr int ClientWidth = 9450;
constexpr int ClientHeight = 3690;

// What a click on a hot spot opens: a configuration window of gConfigWindows
// by its registry name, given a parameter's object index (-1 none), or a
// pop-up menu of the main window by its name. The menus are the diagram's
// own; which configuration window a hot spot opens, the application
// registers.
struct HotSpotAction {
    enum Kind { ConfigWindow, PopupMenu };
    Kind kind;
    QString target;
    int32_t object = -1;

    bool operator==(const HotSpotAction &) const = default;
};

// Where the window's own controls stand, in twips: the live-value labels
// (their positions, and the width their texts get), the vector plot, the
// select-control button and the encoder picture.
struct ControlPlace {
    const char *name;
    QRect twips;
};
const QVector<ControlPlace> &ControlPlaces();

// A hot spot that opens a configuration window, and the parameter number
// it opens it at (-1: none).
struct HotSpotTarget {
    int hotSpot;
    int parameter = -1;
};
// The application registers, for each configuration window by its registry
// name, the hot spots that open it. A hot spot outside 0 to 11, one of a
// menu or one registered before is a run-time error.
void RegisterHotSpots(const QString &window, const QVector<HotSpotTarget> &targets);
// Forgets every registered hot spot: none opens a configuration window.
void UnregisterHotSpots();

// The rectangle of hot spot index (0 to 11) in twips.
QRect HotSpotRect(int index);
// What hot spot index opens in controlMode; none for an index outside 0 to
// 11 and for a hot spot of no menu that no window is registered for.
std::optional<HotSpotAction> HotSpotActionOf(int index, std::optional<int16_t> controlMode);
// The select-control button: the control mode P23 in the generic dialog.
HotSpotAction SelectControlAction();

// A diagram input from the parameter set before the drive sent one: the
// raw value of the parameter of object index object once read, none while
// it is not read, fallback where there is no set or it does not hold the
// parameter.
std::optional<int16_t> ParameterOr(int16_t object, int16_t fallback);
// A rated value of the motor (P102, P103) in its own unit, the parameter's
// decimals applied (the description files give the rated current in 0.1 A
// as well as in 0.01 A); none while it is not read or where the set does
// not hold it.
std::optional<double> RatedValue(int16_t object);

// Everything the diagram shows for one control mode, motor type and
// feedback mark.
struct SchemeView {
    // The control mode, or the motor type where the mode's diagram depends
    // on it, is not read. No diagram is chosen for a mode the drive may not
    // have: the picture shown stays, marked as not read, with the ramp,
    // flux and vector controls it has; the mode text says "not read" where
    // the unknown value's text would stand, and only the hot spots that
    // belong to every mode (0 to 3, and the encoder's) are shown.
    bool notRead = false;
    // The diagram's key; empty for a control mode outside 0 to 5.
    QString pictureKey;
    // The text ids that make the mode text, in order; empty with the key.
    QVector<int32_t> modeTextIds;
    std::array<bool, HotSpotCount> hotSpots{};
    // lblRampRef and lblRampOut; none: a mode outside 0 to 5 leaves them
    // as they are.
    std::optional<bool> rampLabels;
    // lblFlux and lblFluxRef.
    bool fluxLabels = false;
    // imgEncoder, lblActSpd and lblActPos (hot spot 10 is in hotSpots).
    bool encoder = false;
    // picVector and the d/q labels.
    bool vectorPlot = false;
};
// controlMode and motorType are none where the program does not know them:
// a parameter that decides it is not read (never read, or its write and
// read-back unanswered).
SchemeView ViewOf(std::optional<int16_t> controlMode, std::optional<int16_t> motorType, bool encoder);

// The live values' texts, in the user's decimal separator.
// RampRef, RampOut: rpm as they come.
QString RampText(int16_t value);
// ActSpd (P29): rounded to whole rpm.
QString ActSpdText(float value);
// ActPos (0x6064): increments, no unit.
QString ActPosText(int32_t value);
// Current, ID, IQ: the drive's 0.01 A.
QString CurrentText(int16_t value);
// Voltage, UD, UQ: volts.
QString VoltageText(int16_t value);
// Freq: 204 is 50 Hz (the router already divided the drive's value by 2.5).
QString FreqText(int16_t value);
// Flux in percent, as many decimals as it has.
QString FluxText(float value);

// The tips of the two vectors of the plot, in percent of the motor's rated
// voltage and current, each coordinate within -100 to 100.
struct VectorEnds {
    QPointF voltage;
    QPointF current;
};
// None while the drive marks its vector values invalid (bit 15 of monitor
// sub-index 5 clear), or while a rated value is unknown or 0. UD and UQ are
// volts, ID and IQ 0.01 A; the rated values are real values (the
// parameters' own decimals applied).
std::optional<VectorEnds> VectorEndsOf(int32_t monitorStatus, int16_t ud, int16_t uq, int16_t id, int16_t iq,
                                       std::optional<double> ratedVoltage, std::optional<double> ratedCurrent);

} // namespace CtrlSchemeModel
