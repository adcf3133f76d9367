/*
 * Holds what the graph windows share: the selected and the dragged handle, a ladder of scales with
 * its current rung, and a window copy for each quantity made of drive parameters. Mouse, key,
 * spin-button and typed input runs through UserActs. UserActs calls the subclass's handler, then
 * marks as the user's each read quantity the handler changed. Drive values arrive through Take and
 * Lose, and the outcome of writes through Sent, Taken and NotTaken. Subclasses supply the hit
 * boxes, the arrow-key, drag and typing behaviour and the value accessors; the view draws, clips
 * and shows the values.
 */
#include "ctrlcfg/GraphEditor.h"

#include "params/clsParamTag.h"
#include "params/modParamSet.h"

#include <Qt>
#include <cmath>

GraphEditor::HitBox GraphEditor::HitBox::Around(int handle, float x, float y, float dx, float dy)
{
    return {handle, x - dx, x + dx, y - dy, y + dy};
}

bool GraphEditor::HitBox::Contains(float x, float y) const
{
    // The comparisons are strict, so a point exactly on an edge lies outside the box.
    return left < x && x < right && bottom < y && y < top;
}

GraphEditor::GraphEditor(GraphView &view, QVector<Quantities> handles) : m_view(view), m_handles(std::move(handles)) {}

void GraphEditor::ResetHandles()
{
    m_selHandle = 1;
    m_dragHandle = 0;
}

void GraphEditor::SetKeyPreview(bool on)
{
    m_keyPreview = on;
    m_view.DrawCurve();
}

void GraphEditor::SetLadder(const QVector<float> &rScales)
{
    m_scales = rScales;
    m_scaleIdx = 0;
}

float GraphEditor::ScaleValue() const
{
    return HasLadder() ? m_scales.at(m_scaleIdx) : 0.0f;
}

int GraphEditor::ScaleIndexFor(float x) const
{
    for (int i = 0; i < m_scales.size(); ++i) {
        if (x <= m_scales.at(i))
            return i;
    }
    // A value above the top rung gets the top rung, and no ladder gives 0. For example, with the
    // ladder 1, 2, 5, x = 3 gives index 2 and x = 9 also gives 2.
    return qMax(0, static_cast<int>(m_scales.size()) - 1);
}

void GraphEditor::SetScale(int i)
{
    if (!HasLadder())
        return;
    // The view is told of the scale even when the clamped index equals the old one.
    m_scaleIdx = qBound(0, i, static_cast<int>(m_scales.size()) - 1);
    m_view.ScaleChanged();
}

void GraphEditor::ScaleUp()
{
    // On the top rung nothing happens. Without a ladder, size() - 1 is -1, so nothing happens
    // either.
    if (m_scaleIdx < m_scales.size() - 1)
        SetScale(m_scaleIdx + 1);
}

void GraphEditor::ScaleDown()
{
    if (!HasLadder())
        return;
    // The index drops before FitToLowerRung, so the subclass reads the lower rung through
    // ScaleValue and can cut its values to it before the view redraws. On the lowest rung the fit
    // still runs.
    if (m_scaleIdx > 0)
        --m_scaleIdx;
    FitToLowerRung();
    SetScale(m_scaleIdx);
}

void GraphEditor::FitScale(float value)
{
    const int i = ScaleIndexFor(value);
    // This only ever raises the scale: a value that would fit a lower rung keeps the current one.
    if (HasLadder() && i > m_scaleIdx)
        SetScale(i);
}

bool GraphEditor::Known(int q) const
{
    const auto copy = m_copies.constFind(q);
    // A quantity without a copy, one not made of parameters, counts as known.
    return copy == m_copies.cend() || !copy->NotRead();
}

bool GraphEditor::KnownAll(Quantities qs) const
{
    for (auto it = m_copies.cbegin(); it != m_copies.cend(); ++it) {
        if ((qs & Of(it.key())) != 0 && it->NotRead())
            return false;
    }
    return true;
}

bool GraphEditor::HandleShown(int handle) const
{
    // Handles count from 1 into the quantity sets given at construction. A handle is hidden, and
    // cannot be hit, while any of its quantities is unread.
    return handle >= 1 && handle <= m_handles.size() && KnownAll(m_handles.at(handle - 1));
}

void GraphEditor::SetMadeOf(int q, const QVector<int16_t> &objects)
{
    m_madeOf.insert(q, objects);
    // Registering a quantity also gives it a fresh copy, which from then on decides Known for it.
    m_copies.insert(q, {});
}

QVector<int> GraphEditor::QuantitiesMadeOf(int16_t obj) const
{
    QVector<int> quantities;
    for (auto it = m_madeOf.cbegin(); it != m_madeOf.cend(); ++it) {
        if (it.value().contains(obj))
            quantities.append(it.key());
    }
    return quantities;
}

bool GraphEditor::ParamsRead(int q) const
{
    for (int16_t obj : m_madeOf.value(q)) {
        // A parameter the set lacks holds nothing the drive gave either.
        const clsParamTag *param = modParamSet::FindParam(obj);
        if (param == nullptr || !param->fValueRead())
            return false;
    }
    return true;
}

void GraphEditor::TakeReadMarks()
{
    for (auto it = m_copies.begin(); it != m_copies.end(); ++it)
        it->Fill(ParamsRead(it.key()) ? std::optional(ValueOf(it.key())) : std::nullopt);
}

bool GraphEditor::Chosen(int q) const
{
    const auto copy = m_copies.constFind(q);
    return copy != m_copies.cend() && copy->Chosen();
}

void GraphEditor::Lose(int q)
{
    // operator[] inserts a default copy for a quantity that had none.
    WindowCopy<float> &copy = m_copies[q];
    copy.Follow(std::nullopt);
    // What the user typed or moved and the window has not sent yet stays.
    if (!copy.NotRead())
        return;
    // A drag of it ends: the handle is gone.
    if (m_dragHandle != 0 && !HandleShown(m_dragHandle))
        m_dragHandle = 0;
    // The value falls to 0 and the box shows it.
    SetValue(q, 0);
    m_view.ShowQuantity(q);
}

void GraphEditor::Take(int q, float value)
{
    WindowCopy<float> &copy = m_copies[q];
    copy.Follow(value);
    // The window took its value from the set when it opened, and may have
    // been given other values since: whatever the copy held before, a
    // quantity that is not the user's shows the drive's.
    if (copy.Chosen())
        return;
    SetValue(q, value);
    m_view.ShowQuantity(q);
}

void GraphEditor::Taken(int q)
{
    // What the window wrote is what q holds: the window hands over only the
    // writes whose boxes show still what was written.
    if (const auto copy = m_copies.find(q); copy != m_copies.end() && copy->Value())
        copy->Taken(*copy->Value());
}

void GraphEditor::Sent(int q)
{
    if (const auto copy = m_copies.find(q); copy != m_copies.end() && copy->Value())
        copy->Sent(*copy->Value());
}

void GraphEditor::NotTaken(int q)
{
    if (const auto copy = m_copies.find(q); copy != m_copies.end() && copy->Value())
        copy->NotTaken(*copy->Value());
}

void GraphEditor::UserActs(const std::function<void()> &act, int typed)
{
    // Values are recorded before the act, so that only quantities the act changed become the
    // user's. The typed quantity is chosen even when its value comes out unchanged.
    QMap<int, float> before;
    for (auto it = m_copies.cbegin(); it != m_copies.cend(); ++it)
        before.insert(it.key(), ValueOf(it.key()));
    act();
    for (auto it = m_copies.begin(); it != m_copies.end(); ++it) {
        const int q = it.key();
        if (q == typed || (!it->NotRead() && ValueOf(q) != before.value(q)))
            it->Choose(ValueOf(q));
    }
}

QVector<int> GraphEditor::HitsAt(float x, float y) const
{
    QVector<int> hits;
    for (const HitBox &box : HitBoxes()) {
        if (HandleShown(box.handle) && box.Contains(x, y))
            hits.append(box.handle);
    }
    return hits;
}

int GraphEditor::HitTest(float x, float y) const
{
    const QVector<int> hits = HitsAt(x, y);
    // Boxes are tested in HitBoxes order, and the last one holding the point wins. A later box
    // therefore takes a corner it shares with an earlier one.
    return hits.isEmpty() ? 0 : hits.last();
}

void GraphEditor::KeyAction(int keyCode)
{
    UserActs([this, keyCode] { Key(keyCode); });
}

void GraphEditor::Key(int keyCode)
{
    switch (keyCode) {
    case KeySpace:
        // Space steps the selection through handles 1 to n and wraps back to 1.
        m_selHandle = m_selHandle >= m_handles.size() ? 1 : m_selHandle + 1;
        m_view.DrawCurve();
        break;
    case KeyLeft:
    case KeyRight:
    case KeyUp:
    case KeyDown:
        ArrowKey(keyCode);
        break;
    case KeyPageUp:
    case KeyPageDown:
        PageKey(keyCode);
        break;
    default:
        break;
    }
}

void GraphEditor::SpinClick(int handle, int keyCode)
{
    // The spin button selects its handle first, so the key acts on that handle.
    m_selHandle = handle;
    KeyAction(keyCode);
}

void GraphEditor::PageKey(int keyCode)
{
    if (keyCode == KeyPageUp)
        ScaleUp();
    else
        ScaleDown();
}

void GraphEditor::MouseDown(int button, float x, float y)
{
    if (button != ButtonLeft)
        return;
    // Only a left press on a shown handle starts a drag and selects it; a press anywhere else
    // leaves the selection as it was.
    const int h = HitTest(x, y);
    if (h == 0)
        return;
    m_dragHandle = h;
    m_selHandle = h;
    m_view.DrawCurve();
}

void GraphEditor::MouseMove(float x, float y, bool inScale)
{
    // Outside the scale area, movement neither drags nor changes the pointer.
    if (!inScale)
        return;
    if (m_dragHandle != 0)
        UserActs([this, x, y] { Drag(m_dragHandle, x, y); });
    else
        m_view.SetPointer(PointerOver(HitTest(x, y)));
}

void GraphEditor::MouseUp()
{
    m_dragHandle = 0;
}

void GraphEditor::TextEntered(int q, std::optional<float> value)
{
    // Text that is no number puts the held value back in the box.
    if (!value) {
        m_view.ShowQuantity(q);
        return;
    }
    // What the user typed is the user's, whatever the drive holds; known
    // before its rule shows it.
    if (const auto copy = m_copies.find(q); copy != m_copies.end())
        copy->Choose(*value);
    UserActs([this, q, value] { Typed(q, *value); }, q);
}

float GraphEditor::RoundToStep(float value, float step)
{
    // A zero step leaves the value unchanged. With step 2, 5 is 2.5 steps and gives 4, while 7 is
    // 3.5 steps and gives 8.
    if (step == 0)
        return value;
    // The default rounding mode takes a half to the even neighbour.
    return std::nearbyint(value / step) * step;
}

int GraphEditor::KeyCodeOf(int qtKey)
{
    // Other keys give 0, which Key ignores.
    switch (qtKey) {
    case Qt::Key_Space: return KeySpace;
    case Qt::Key_PageUp: return KeyPageUp;
    case Qt::Key_PageDown: return KeyPageDown;
    case Qt::Key_Left: return KeyLeft;
    case Qt::Key_Up: return KeyUp;
    case Qt::Key_Right: return KeyRight;
    case Qt::Key_Down: return KeyDown;
    default: return 0;
    }
}

int GraphEditor::ButtonOf(int qtButton)
{
    // Other buttons give 0, which MouseDown ignores like any button but the left.
    switch (qtButton) {
    case Qt::LeftButton: return ButtonLeft;
    case Qt::RightButton: return ButtonRight;
    case Qt::MiddleButton: return ButtonMiddle;
    default: return 0;
    }
}
