#pragma once

#include <QVector>

#include <functional>

class QEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// The general helpers that work on windows; the rest of modDUtil is in
// modDUtil.h, below the windows.
namespace modDUtil {

// Centres child over parent, kept on the screen; errors get the report
// "CenterForm".
void CenterForm(QWidget *child, QWidget *parent);
// Centres window on its screen.
void CenterOnScreen(QWidget *window);
// label in its own type (the one it had when first fitted); while shrink,
// where its text is wider than its place, in one just small enough to show
// it whole, down to minPixelSize.
void FitLabelType(QLabel *label, int minPixelSize, bool shrink = true);
// Selects the whole text of a text box (or spin box, editable combo), so
// that typing replaces it; a control without text is an error 438.
void SelectAllText(QWidget *control);
// SelectAllText with every error ignored.
void SelectAllTextSafe(QWidget *control);
// For a window's event filter over its value boxes: when box gets the focus
// its whole text is selected (once the click that gave the focus is over,
// or the click would undo the selection); when it loses the focus the
// selection goes, so only the box being edited shows one.
void SelectWhileFocused(QLineEdit *box, const QEvent *event);
// Shows option `index` of a group selected, without its signals. For an
// index no option stands for none is shown selected, and the error 9 is
// raised.
void ShowOptionSelected(const QVector<QRadioButton *> &options, int index);
// A group of count options in parent, each calling chosen with its index
// when it becomes selected (by a click or by the program); the caller lays
// them out.
QVector<QRadioButton *> NewOptionGroup(QWidget *parent, int count, const std::function<void(int)> &chosen);
// Whether an option of the group is selected.
bool AnyOptionSelected(const QVector<QRadioButton *> &options);

} // namespace modDUtil
