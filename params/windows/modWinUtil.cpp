/*
 * Keeps two process-wide busy flags that stop a configuration run or an Apply from starting again
 * while one is active, and offers them both as paired calls and as the scope object BusyScope.
 * Also holds the helpers that configuration windows share: reporting failed steps, centring
 * windows, focusing a control by its Tag, the selection dialog, and filling rows of bound controls
 * from gParamSet. It ends with drawing helpers that place text, markers and axes in a
 * GraphPicture's user scale. Only the two guard flags are shared state, and each one must be left
 * exactly once for each time it was entered successfully.
 */
#include "params/windows/modWinUtil.h"

#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/frmSelection.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/PromptService.h"
#include "services/windows/MainFrame.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <cmath>
#include <limits>

namespace modWinUtil {

namespace {

// Set only by enter and changed only by leave; the two flags never affect each other.
bool configGuard = false;
bool applyGuard = false;

// A refusal beeps and returns true while leaving the flag and the wait cursor as they are, so the
// run that holds the guard keeps it.
bool enter(bool &guard)
{
    if (guard) {
        Prompt::Beep();
        return true;
    }
    guard = true;
    PromptService::instance().SetWaitCursor(true);
    return false;
}

// The flag and the wait cursor both take busy, so leave(guard, true) takes the guard again without
// the beep that enter gives.
bool leave(bool &guard, bool busy)
{
    guard = busy;
    PromptService::instance().SetWaitCursor(busy);
    return guard;
}

// The control's Tag is the key into colParams; with no parameter set this throws, so the caller's
// catch handles it like any other failure.
const clsParamTag &paramOfTag(const QWidget *control)
{
    if (!gParamSet)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    return *gParamSet->colParams().item(modParamSet::ControlTag(control));
}

template <class T>
T *row(const QVector<T *> &controls, int i)
{
    // A short array or an empty slot becomes a SubscriptRange error instead of a null dereference.
    if (i < 0 || i >= controls.size() || controls.at(i) == nullptr)
        throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
    return controls.at(i);
}

// What the user sees as the window: its frame in the main window, or itself.
QWidget *frameOf(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return frame;
    return window;
}

} // namespace

bool ConfigBusy()
{
    return enter(configGuard);
}

bool ConfigBusy(bool vBusy)
{
    return leave(configGuard, vBusy);
}

bool ApplyBusy()
{
    return enter(applyGuard);
}

bool ApplyBusy(bool fBusy)
{
    return leave(applyGuard, fBusy);
}

// Any exception is caught, not only RuntimeError; the button the user picks in the error report
// decides the result.
bool ConfigStep(const QString &procName, const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        return modDUtil::ShowError(procName) == Mb::OK;
    }
}

// m_refused is true when the guard was already held; m_guard is declared first, so it is set
// before the guard is entered.
BusyScope::BusyScope(Guard guard)
    : m_guard(guard), m_refused(guard == Config ? ConfigBusy() : ApplyBusy())
{
}

// A refused scope must not clear the flag, because that would release the guard held by the run
// that is still active.
BusyScope::~BusyScope()
{
    if (m_refused)
        return;
    if (m_guard == Config)
        ConfigBusy(false);
    else
        ApplyBusy(false);
}

void CenterForm(QWidget *frm)
{
    try {
        if (frm == nullptr)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        // For an MDI child the sub-window frame is moved, not the widget inside it.
        QWidget *frame = frameOf(frm);
        QRect client;
        if (MainFrame *main = MainFrame::instance()) {
            QWidget *viewport = main->ChildArea()->viewport();
            // The viewport rectangle is in the coordinates a sub-window is placed in; a top-level
            // window needs screen coordinates, so its origin is mapped to global.
            client = viewport->rect();
            if (frame->isWindow())
                client.moveTopLeft(viewport->mapToGlobal(QPoint(0, 0)));
        } else if (frame->isWindow()) {
            const QScreen *screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
            if (screen == nullptr)
                return;
            client = screen->availableGeometry();
        } else {
            return;
        }
        // qMax keeps a window wider than the area at the left edge: an area 800 wide and a frame
        // 1000 wide give an offset of 0, not -100.
        const QSize size = frame->frameGeometry().size();
        frame->move(client.left() + qMax(0, (client.width() - size.width()) / 2),
                    client.top() + qMax(0, (client.height() - size.height()) / 2));
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("CenterForm"));
    }
}

void FocusParamControl(int32_t iObj, QWidget *frm)
{
    if (iObj == -1 || frm == nullptr)
        return;
    const QString key = QString::number(iObj);
    // findChildren searches all descendants, not just direct children, and the first match ends
    // the search.
    for (QWidget *control : frm->findChildren<QWidget *>()) {
        if (modParamSet::ControlTag(control) == key) {
            control->setFocus();
            return;
        }
    }
}

int SelectFromList(const QStringList &colItems, QWidget *frmOwner)
{
    frmSelection dialog(MainFrame::instance() ? MainFrame::instance()->Window() : nullptr);
    dialog.lstSelections->clear();
    for (int i = 0; i < colItems.size(); ++i) {
        auto *item = new QListWidgetItem(colItems.at(i), dialog.lstSelections);
        // Each entry carries its 1-based position, which matches the result described for the
        // caller.
        item->setData(Qt::UserRole, i + 1);
    }
    dialog.lstSelections->setCurrentRow(0);
    // As wide as the longest entry, whatever the language.
    QListWidget *list = dialog.lstSelections;
    // The widest entry plus the frame on both sides plus the scroll bar, so no entry is clipped
    // even when the bar is shown.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth()
                          + list->verticalScrollBar()->sizeHint().width());
    dialog.adjustSize();
    if (frmOwner != nullptr) {
        QWidget *owner = frameOf(frmOwner);
        // A top-level owner's frame geometry is already in screen coordinates; an embedded owner's
        // position is mapped through its parent. Unlike CenterForm, nothing is clamped here.
        const QPoint ownerTopLeft = owner->isWindow() ? owner->frameGeometry().topLeft()
                                                      : owner->parentWidget()->mapToGlobal(owner->pos());
        const QSize ownerSize = owner->frameGeometry().size();
        const QSize size = dialog.frameGeometry().size();
        dialog.move(ownerTopLeft.x() + (ownerSize.width() - size.width()) / 2,
                    ownerTopLeft.y() + (ownerSize.height() - size.height()) / 2);
    }
    PromptService::instance().ExecDialog(dialog);
    // iReturn is whatever the dialog stored when it closed.
    return dialog.iReturn;
}

bool SetUpVals(const ValueRows &frm, int16_t n)
{
    try {
        // n is inclusive, so each array needs n + 1 entries; a missing value control throws to the
        // outer catch and leaves the later rows unfilled.
        for (int i = 0; i <= n; ++i) {
            QWidget *value = row(frm.txtValue, i);
            if (!modParamSet::GetParamToRealInput(value))
                continue;
            // Failures from here on lose only this row's labels, and the loop goes on with the
            // next row.
            try {
                const clsParamTag &param = paramOfTag(value);
                if (!param.fValueRead())
                    modParamSet::ShowNotRead(value);
                row(frm.lblParamName, i)->setText(param.sDescription());
                row(frm.lblUnit, i)->setText(param.sUnit());
            } catch (...) {
                // A row without its labels still shows its value.
            }
        }
        return true;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("SetUpVals"));
        return false;
    }
}

bool SetUpLists(const ListRows &frm, int16_t n)
{
    QComboBox *list = nullptr;
    try {
        for (int i = 0; i <= n; ++i) {
            // Cleared first so that, when row throws, the report does not name the previous row's
            // parameter.
            list = nullptr;
            list = row(frm.cmbFunction, i);
            if (!modParamSet::GetParamToList(list))
                continue;
            const clsParamTag &param = paramOfTag(list);
            if (!param.fValueRead())
                modParamSet::ShowNotRead(list);
            try {
                row(frm.fraList, i)->setTitle(param.sDescription());
            } catch (...) {
                // A list without its frame caption still works.
            }
            list->setToolTip(QStringLiteral("P") + QString::number(param.iParNum()));
        }
        return true;
    } catch (...) {
        bool ok = false;
        const int objIdx = modParamSet::ControlTag(list).trimmed().toInt(&ok);
        // The Tag is read as an integer, and 8192 is subtracted to get the number shown: a Tag of
        // " 8213 " is reported as "P21".
        modDUtil::ShowError(QStringLiteral("SetUpLists"), QStringLiteral("P") + QString::number((ok ? objIdx : 0) - 8192));
        return false;
    }
}

QString ControlText(const QWidget *control)
{
    // The types are tried in this order; any other control is a NoSuchProperty error.
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->text();
    throw RuntimeError(ErrNo::NoSuchProperty, platformErrorText(ErrNo::NoSuchProperty));
}

void SetControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else
        throw RuntimeError(ErrNo::NoSuchProperty, platformErrorText(ErrNo::NoSuchProperty));
}

void DrawMarker(GraphPicture &pic, float x, float y, float r, bool fShow, const QColor &lColor)
{
    // The fill colour is set only for this circle and then reset to white, so later shapes are not
    // filled with lColor.
    pic.setFillColor(fShow ? lColor : QColor(Qt::white));
    pic.Circle(x, y, r * 0.01f, lColor);
    pic.setFillColor(Qt::white);
}

void PrintAt(GraphPicture &pic, const QString &sText, float x, float y, int iAlign)
{
    const float width = pic.TextWidth(sText);
    const float height = pic.TextHeight(sText);
    // Codes 3 and 12 are unused; they put the text at x = 0, y = 0.
    float left = 0;
    // Bits 0 and 1 give the horizontal anchor and bits 2 and 3 the vertical one: AlignRight |
    // AlignBottom = 5 puts the text's top left at (x - width, y - height).
    switch (iAlign & 3) {
    case AlignLeft: left = x; break;
    case AlignRight: left = x - width; break;
    case AlignCenter: left = x - width / 2; break;
    default: break;
    }
    float top = 0;
    switch (iAlign & 12) {
    case AlignTop: top = y; break;
    case AlignBottom: top = y - height; break;
    case AlignMiddle: top = y - height / 2; break;
    default: break;
    }
    // Print draws at the current position, so that position has to be set first.
    pic.setCurrentX(left);
    pic.setCurrentY(top);
    pic.Print(sText);
}

void PrintTitle(GraphPicture &pic, const QString &sText)
{
    pic.Cls();
    // Half of (width - 10) from the scale's origin, as the scheme pictures
    // place their titles; across the picture in their pixel-like scales.
    PrintAt(pic, sText, (pic.ScaleWidth() - 10) / 2, 0, AlignCenter);
}

bool InScale(float x, float y, const GraphPicture &pic)
{
    // A scale running upwards has a negative height, which makes bottom lie above top; hence the
    // min and max below.
    const float left = pic.ScaleLeft();
    const float right = left + pic.ScaleWidth();
    const float top = pic.ScaleTop();
    const float bottom = top + pic.ScaleHeight();
    // Strictly inside, whichever way the scale runs.
    return std::min(left, right) < x && x < std::max(left, right) && std::min(top, bottom) < y
        && y < std::max(top, bottom);
}

QVector<QLineF> AxesLines(const AxisRange &range, int16_t iDivX, int16_t iDivY)
{
    // A division count of 0 is treated as 1 to avoid dividing by zero. With x0 = -10, x1 = 30 and
    // iDivX = 4, sx = 10 and tx = 2.5, so the x axis runs from -15 to 35.
    const float sx = (range.x1 - range.x0) / (iDivX != 0 ? iDivX : 1);
    const float sy = (range.y1 - range.y0) / (iDivY != 0 ? iDivY : 1);
    const float tx = sx / 4;
    const float ty = sy / 4;
    QVector<QLineF> lines;
    // In order: the x axis, its two arrow strokes, the y axis, and its two arrow strokes.
    lines.append({range.x0 - 2 * tx, 0, range.x1 + 2 * tx, 0});
    lines.append({range.x1 + 2 * tx, 0, range.x1 + tx, ty / 2});
    lines.append({range.x1 + 2 * tx, 0, range.x1 + tx, -ty / 2});
    lines.append({0, range.y0 - 2 * ty, 0, range.y1 + 2 * ty});
    lines.append({0, range.y1 + 2 * ty, tx / 2, range.y1 + ty});
    lines.append({0, range.y1 + 2 * ty, -tx / 2, range.y1 + ty});

    // Ticks step outwards from 0 in single precision; 1.01 keeps the last one
    // at the end of the range despite rounding. A reversed or empty range, or
    // a step too small to move t, gives no ticks instead of an endless walk.
    const auto ticks = [](float step, float low, float high, const auto &tick) {
        if (!(step > 0))
            return;
        // With sx = 10 over -10..30, the ticks fall at 10, 20 and 30 (30 ≤ 30.3) and at -10 (≥
        // -10.1). A positive low such as 5 gives no negative ticks.
        for (float t = step; t <= high * 1.01; t += step) {
            tick(t);
            if (t + step == t)
                break;
        }
        for (float t = -step; t >= low * 1.01; t -= step) {
            tick(t);
            if (t - step == t)
                break;
        }
    };
    if (iDivX != 0)
        ticks(sx, range.x0, range.x1, [&](float t) { lines.append({t, ty, t, -ty}); });
    if (iDivY != 0)
        ticks(sy, range.y0, range.y1, [&](float t) { lines.append({tx, t, -tx, t}); });
    return lines;
}

void DrawAxes(GraphPicture &pic, const AxisRange &range, int16_t iDivX, int16_t iDivY)
{
    // QLineF stores doubles, so each end is narrowed back to the float the picture takes.
    for (const QLineF &line : AxesLines(range, iDivX, iDivY))
        pic.Line(static_cast<float>(line.x1()), static_cast<float>(line.y1()), static_cast<float>(line.x2()),
                 static_cast<float>(line.y2()));
}

} // namespace modWinUtil
