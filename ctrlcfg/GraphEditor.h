#pragma once

#include "params/WindowCopy.h"

#include <QLineF>
#include <QMap>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

// What a graph window does for its graph editor: the editor decides what
// changes, the window shows it. Quantities are numbered by the editor of
// each window (its enum Quantity).
class GraphView {
public:
    virtual ~GraphView() = default;

    // The time or frequency scale moved to another rung: the scale box shows
    // the rung, the picture takes the rung's coordinates, and the background
    // and the curve are drawn anew.
    virtual void ScaleChanged() = 0;
    // The persistent layer: axes, labels, fixed guide lines.
    virtual void DrawBackground() = 0;
    // The temporary layer: the curve, its guide lines and the handle markers.
    virtual void DrawCurve() = 0;
    // Quantity q into its text box in its parameter's format, the box
    // repainted at once, then DrawCurve.
    virtual void ShowQuantity(int q) = 0;
    // Brings value into the limits of the parameter bound to q's text box
    // (rewriting the box when it cut the value).
    virtual void ClipQuantity(int q, float &value) = 0;
    // The mouse pointer over the graph (GraphEditor::Pointer).
    virtual void SetPointer(int shape) = 0;
};

// The behaviour the six graph windows share: handles chosen by click, Space
// or spin button, moved by keys, spin buttons and mouse drag; the scale
// ladder; the marker of the selected handle shown while the graph has the
// keyboard; what the program knows of each quantity. It holds no widget: the
// window forwards its events and draws what the editor's state says.
//
// A quantity is made of drive parameters (SetMadeOf), and the editor keeps
// what the window knows of it as the window's own copy (WindowCopy). While
// one of its parameters holds no value the drive gave (never read, or its
// write and read-back unanswered) the quantity is unknown: it counts as 0,
// its box shows "not read", nothing is drawn from it, its handle is neither
// drawn nor grabbed, its keys and spin buttons move nothing, and the window
// writes nothing from it. A number typed for it makes it known, the user's;
// so does a drag, a key or a spin button that moves it. A quantity the
// window computed from the set follows what the program reads (Take); the
// user's stays until the drive took it from the window's write (Taken),
// and through a loss of its parameters until the window's write sent it
// (Sent); a write the drive did not take leaves it the user's, unsent
// (NotTaken).
//
// A window's editor derives from this class and supplies its handles'
// tolerance boxes, what the arrow keys and a drag do to its quantities, the
// pointer over each handle and its rule for a lowered scale; the scale
// ladder, where it has one, is set with SetLadder. The window calls
//     KeyAction (keys while the graph has the focus), SpinClick (a quantity's
//     spin button), MouseDown / MouseMove / MouseUp (the graph's mouse),
//     SetKeyPreview (the graph gains or loses the focus), TextEntered (a
//     quantity's text box loses the focus)
// and implements GraphView to show the results.
class GraphEditor {
public:
    // Key codes of the keyboard's virtual keys, as the windows' key maps
    // name them.
    enum KeyCode : int {
        KeySpace = 32, KeyPageUp = 33, KeyPageDown = 34,
        KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40,
    };
    // Mouse buttons by their button value.
    enum MouseButton : int { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };
    // Mouse pointer shapes.
    enum Pointer : int { PointerDefault = 0, PointerArrow = 1, PointerUpDown = 7, PointerLeftRight = 9 };

    // Quantities as a set: bit q stands for quantity q.
    using Quantities = unsigned;
    static constexpr Quantities Of(int q) { return 1u << q; }

    // A line of a graph and the quantities it is drawn from.
    struct Stroke {
        QLineF line;
        Quantities from = 0;
        bool operator==(const Stroke &) const = default;
    };

    // A handle's tolerance box in the graph's user coordinates; a point is
    // inside only strictly between its edges.
    struct HitBox {
        int handle = 0;
        float left = 0;
        float right = 0;
        float bottom = 0;
        float top = 0;

        // The box of half-widths dx, dy around the handle point (x, y).
        static HitBox Around(int handle, float x, float y, float dx, float dy);
        bool Contains(float x, float y) const;
    };

    // The picture's user coordinates: (x1, y1) the top left corner, (x2, y2)
    // the bottom right one; y grows upwards.
    struct Coordinates {
        float x1, y1, x2, y2;
    };

    // handles: for each handle, numbered from 1, the quantities its point is
    // made of.
    GraphEditor(GraphView &view, QVector<Quantities> handles);
    virtual ~GraphEditor() = default;
    GraphEditor(const GraphEditor &) = delete;
    GraphEditor &operator=(const GraphEditor &) = delete;

    // The handles, numbered from 1.
    int iSelHandle() const { return m_selHandle; }
    // 0 while no handle is dragged.
    int iDragHandle() const { return m_dragHandle; }
    // Handle 1 selected, none dragged: a window being opened.
    void ResetHandles();

    // The graph has the keyboard (the window's key preview is on): only then
    // is the selected handle's marker filled.
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool on);
    bool MarkerFilled(int handle) const { return m_keyPreview && handle == m_selHandle; }

    // The scale ladder: the selectable ranges of the horizontal axis,
    // ascending. A window without one leaves it empty.
    void SetLadder(const QVector<float> &rScales);
    const QVector<float> &Ladder() const { return m_scales; }
    bool HasLadder() const { return !m_scales.isEmpty(); }
    int iScaleIdx() const { return m_scaleIdx; }
    // The current rung; 0 without a ladder.
    float ScaleValue() const;
    // The lowest rung that holds x, else the highest.
    int ScaleIndexFor(float x) const;
    // Moves to rung i (kept inside the ladder) and has the window redraw.
    void SetScale(int i);
    // One rung up; nothing on the highest.
    void ScaleUp();
    // One rung down (the lowest stays), the window's rule for quantities the
    // smaller range no longer holds, and a redraw also when the rung stayed.
    void ScaleDown();
    // Raises the scale to the lowest rung that holds value; never lowers it.
    void FitScale(float value);

    // What the program knows of quantity q (see the class comment). A
    // quantity made of no parameter is known.
    bool Known(int q) const;
    bool KnownAll(Quantities qs) const;
    // Every quantity of the handle's point is known: the handle is drawn and
    // can be grabbed.
    bool HandleShown(int handle) const;
    // Quantity q is made of the parameters of these object indexes.
    void SetMadeOf(int q, const QVector<int16_t> &objects);
    // The quantities made of the parameter of object index obj, and the
    // object indexes q is made of.
    QVector<int> QuantitiesMadeOf(int16_t obj) const;
    QVector<int16_t> MadeOf(int q) const { return m_madeOf.value(q); }
    // Every parameter q is made of holds a value the drive gave.
    bool ParamsRead(int q) const;
    // Each quantity known or not by what the parameter set holds, as the
    // window opens: none of them the user's.
    void TakeReadMarks();
    // The user typed, dragged or stepped q since the window opened, and it
    // was not lost since the window's write sent it.
    bool Chosen(int q) const;
    // A parameter of q lost its value: q is unknown, 0, and shown so;
    // what the user typed or moved stays until the window's write sent it.
    void Lose(int q);
    // The drive's value of q, read: q is known and shown, unless the user
    // typed or moved it.
    void Take(int q, float value);
    // The drive took what the window wrote of q: q is the drive's value
    // again, and Take shows what the program reads of it from then on.
    void Taken(int q);
    // The window's write takes q's value to the drive: a loss of its
    // parameters from then on shows q unknown, the user's value too.
    void Sent(int q);
    // The window's write of q ended without the drive taking it, and the
    // program holds the drive's value still: refused, or never sent (a
    // Cancel, the user's command). What the user typed or moved was never
    // the drive's: it stays the user's and unsent, a later loss of its
    // parameters leaves it, and the window's next write sends it.
    void NotTaken(int q);

    // The handle whose box holds (x, y), the last in the window's order of
    // boxes where they overlap; 0 for none. A handle not shown has no box.
    int HitTest(float x, float y) const;
    // Every handle whose box holds (x, y), in the window's order of boxes.
    QVector<int> HitsAt(float x, float y) const;

    // A key while the graph has the keyboard: Space selects the next handle,
    // the arrows move quantities, PageUp and PageDown move the scale.
    void KeyAction(int keyCode);
    // The spin button of a quantity with a handle: selects the handle, then
    // acts as keyCode.
    void SpinClick(int handle, int keyCode);
    // A handle under the left button is selected and held; other buttons do
    // what the window says (nothing by default).
    virtual void MouseDown(int button, float x, float y);
    // Inside the picture's scale area (inScale): a held handle follows the
    // pointer, else the pointer shows what lies under it. Outside nothing
    // happens; a drag resumes when the pointer comes back.
    void MouseMove(float x, float y, bool inScale);
    void MouseUp();

    // A quantity's text box lost the focus with value read from its text,
    // which makes the quantity known; a text that is no number (nullopt)
    // leaves the quantity as it was and the box shows it again.
    void TextEntered(int q, std::optional<float> value);

    // value rounded to a whole multiple of step, halves to the even
    // neighbour; a step of 0 leaves it.
    static float RoundToStep(float value, float step);
    // The key code of a Qt key (Qt::Key), 0 for keys no graph uses.
    static int KeyCodeOf(int qtKey);
    // The button value of a Qt mouse button (Qt::MouseButton).
    static int ButtonOf(int qtButton);

protected:
    GraphView &View() const { return m_view; }
    void setSelHandle(int handle) { m_selHandle = handle; }
    void setDragHandle(int handle) { m_dragHandle = handle; }

    // The handles' tolerance boxes in the order they are tested.
    virtual QVector<HitBox> HitBoxes() const = 0;
    // Left, Right, Up or Down.
    virtual void ArrowKey(int keyCode) = 0;
    // PageUp or PageDown; by default the scale ladder.
    virtual void PageKey(int keyCode);
    // ScaleDown's rule, run with the lowered rung before the redraw: bring
    // the quantities the range no longer holds into it and show them.
    virtual void FitToLowerRung() {}
    // A held handle at the pointer's (x, y).
    virtual void Drag(int handle, float x, float y) = 0;
    // The pointer over handle (0: over no handle).
    virtual int PointerOver(int handle) const = 0;
    // The quantity's rule for a typed value.
    virtual void Typed(int q, float value) = 0;
    // A value of q from the drive (or 0 for one lost), taken as the window
    // takes it when it opens; a scale or range is raised to hold it where
    // the window fits one.
    virtual void SetValue(int q, float value) = 0;
    // The value of q now.
    virtual float ValueOf(int q) const = 0;
    // Runs an action of the user's (one of a spin button of a quantity
    // without a handle too): every known quantity it changes, and typed, is
    // the user's from then on.
    void UserActs(const std::function<void()> &act, int typed = -1);

private:
    // KeyAction's work.
    void Key(int keyCode);

    GraphView &m_view;
    QVector<Quantities> m_handles;
    QMap<int, QVector<int16_t>> m_madeOf;
    // The window's copy of each quantity made of parameters.
    QMap<int, WindowCopy<float>> m_copies;
    int m_selHandle = 1;
    int m_dragHandle = 0;
    bool m_keyPreview = false;
    QVector<float> m_scales;
    int m_scaleIdx = 0;
};
