#pragma once

#include <QColor>
#include <QLineF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

class GraphPicture;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

// The mechanics every configuration window and dialog shares: the busy
// guards, placement and focus, the list selection, rows of bound value
// controls and drawing on graph pictures.
namespace modWinUtil {

// The two busy guards. Without an argument (entering a DoConfig or an
// Apply): True with a beep when the guard is already held (the caller leaves
// at once); otherwise the guard is taken, the hourglass shows and the result
// is False. With an argument (leaving): the guard and the pointer follow it,
// and the result is the guard. The two guards are independent.
bool ConfigBusy();
bool ConfigBusy(bool vBusy);
bool ApplyBusy();
bool ApplyBusy(bool fBusy);

// Enters a guard for a scope and leaves it on every way out (an error
// report in the scope comes first):
//     modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
//     if (busy.Refused()) return false;
class BusyScope {
public:
    enum Guard { Config, Apply };
    explicit BusyScope(Guard guard);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    // The guard was held by another run: nothing is to be done.
    bool Refused() const { return m_refused; }

private:
    Guard m_guard;
    bool m_refused;
};

// One statement of a procedure that reports each failing statement and lets
// the user decide (a configuration window's DoConfig): a run-time error in
// statement gets the common error report under procName; OK goes on with the
// next statement (True), Cancel ends the procedure (False).
bool ConfigStep(const QString &procName, const std::function<void()> &statement);

// Centres a window in the main window's client area (a top-level dialog over
// that area; on the screen when there is no main window); never beyond the
// left or top edge. Errors get the report "CenterForm".
void CenterForm(QWidget *frm);

// Gives the focus to the first control of frm (in creation order) whose Tag
// is the decimal text of iObj; -1 and every failure do nothing.
void FocusParamControl(int32_t iObj, QWidget *frm);

// Offers colItems in the modal selection dialog, centred over frmOwner; the
// 1-based position of the entry chosen, 0 when the user cancelled. Errors go
// to the caller.
int SelectFromList(const QStringList &colItems, QWidget *frmOwner);

// A window's rows of bound value controls, indexes 0 to n, as control arrays.
struct ValueRows {
    QVector<QWidget *> txtValue;       // bound to a parameter (Tag = ParamKey)
    QVector<QLabel *> lblParamName;
    QVector<QLabel *> lblUnit;
};
struct ListRows {
    QVector<QComboBox *> cmbFunction;  // bound to a parameter
    QVector<QGroupBox *> fraList;
};
// Fills rows 0 to n: each value ("not read" when the drive has not given
// it) with its tool tip, the parameter's description and unit. False after
// the report "SetUpVals"; the rows after the failing one stay unfilled.
bool SetUpVals(const ValueRows &frm, int16_t n);
// Fills rows 0 to n: each list with its function set and current value
// (none, "not read", when the drive has not given it), the frame caption
// with the description, the tool tip "P<n>". False after the report
// "SetUpLists" naming the parameter.
bool SetUpLists(const ListRows &frm, int16_t n);

// The text a value control shows (line edit, label, combo or spin box).
QString ControlText(const QWidget *control);
// Sets the text of a text box or the caption of a label; any other control
// is the error 438.
void SetControlText(QWidget *control, const QString &text);
// Graph drawing, in the picture's user scale (x right, y up in the graphs).

// A circle of radius r x 0.01 at (x, y) in lColor, filled with lColor when
// fShow (the selected handle) or white, as far as the picture's fill style
// fills at all.
void DrawMarker(GraphPicture &pic, float x, float y, float r, bool fShow, const QColor &lColor);

// Anchors of PrintAt: one horizontal plus one vertical code.
enum TextAlign : int {
    AlignLeft = 0, AlignRight = 1, AlignCenter = 2,
    AlignTop = 0, AlignBottom = 4, AlignMiddle = 8,
};
// Prints sText in the fore colour anchored at (x, y) by iAlign.
void PrintAt(GraphPicture &pic, const QString &sText, float x, float y, int iAlign);
// Clears the picture and prints sText centred across it, top edge at y = 0.
void PrintTitle(GraphPicture &pic, const QString &sText);
// (x, y) lies strictly inside the picture's scale; a point on the border is
// outside.
bool InScale(float x, float y, const GraphPicture &pic);

// The range of a graph's axes.
struct AxisRange {
    float x0 = 0;
    float x1 = 0;
    float y0 = 0;
    float y1 = 0;
};
// The lines of a pair of axes through (0, 0) over range: each axis half a
// division beyond the range with an arrow head at its far end, and ticks of
// a quarter division at every division but 0. A division count of 0 draws
// no ticks and sizes the arrows as for one division.
QVector<QLineF> AxesLines(const AxisRange &range, int16_t iDivX, int16_t iDivY);
// Draws AxesLines in the picture's fore colour.
void DrawAxes(GraphPicture &pic, const AxisRange &range, int16_t iDivX, int16_t iDivY);

} // namespace modWinUtil
