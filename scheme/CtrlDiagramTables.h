#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

// The nine block diagrams of the control-scheme window as data: function
// blocks, summing points with their signs, signal lines with arrows, and
// the symbols written on them, in pixels of the window's client area at
// 96 dpi (Width x Height, 15 twips each). The picture scales from there.
//
// Every function block that a hot spot opens lies inside that hot spot's
// rectangle, and nothing is drawn where the window puts its live-value
// labels, the vector plot, the select-control button and the encoder
// picture (ReservedAreas).
namespace CtrlDiagramTables {

constexpr int Width = 630;
constexpr int Height = 246;
constexpr int SumRadius = 5;

// What a block shows besides its caption.
enum class Symbol {
    None,
    Selector,          // a rotary switch over the reference sources
    Limiter,           // a saturation characteristic
    Ramp,              // a ramp up, hold and down
    Trajectory,        // a smooth position profile
    Controller,        // the step response of a PI controller
    Inverter,          // the converter symbol: "=" to "~" across a diagonal
    Motor,             // a circle with "M" and "3~"
    VfCurve,           // voltage over frequency with its boost
    MagnetisingCurve,  // a saturating flux-current curve
    DcBrake,           // direct current into the motor
};

struct Block {
    QRect rect;
    Symbol symbol = Symbol::None;
    // Written over the symbol, or centred when there is none (see Text for
    // the marks it may hold).
    QString caption;
    // The hot spot over the block; -1: none.
    int hotSpot = -1;
};

// Where a signal enters a summing point.
enum class Side { Left, Top, Bottom };

struct SumInput {
    Side side;
    bool minus;
};

struct Sum {
    QPoint centre;
    QVector<SumInput> inputs;
};

struct Wire {
    // A polyline of horizontal and vertical segments.
    QVector<QPoint> points;
    // An arrow head at the last point.
    bool arrow = true;
    // The three-phase motor cable, drawn heavier with three strokes.
    bool power = false;
};

// A symbol written beside a line, within box. "_" lowers the next
// character (i_q), "_{...}" the characters in braces (i_{abc}); a trailing
// "*" marks a reference value; a combining circumflex marks an estimate
// (n\u0302).
struct Text {
    QRect box;
    QString text;
    bool alignRight = false;
};

struct Diagram {
    QVector<Block> blocks;
    QVector<Sum> sums;
    QVector<Wire> wires;
    // Where a line branches off another.
    QVector<QPoint> junctions;
    QVector<Text> texts;
};

// The keys of the nine diagrams.
const QStringList &Keys();
// The diagram of key; nullptr for a key without one.
const Diagram *Find(const QString &key);

// Where a vertical segment of one line crosses a horizontal segment of
// another without joining it; the picture bridges the horizontal line there.
QVector<QPoint> Crossings(const Diagram &diagram);

// The areas the window's own controls cover, kept free in every diagram.
QVector<QRect> ReservedAreas();

} // namespace CtrlDiagramTables
