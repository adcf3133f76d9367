#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <optional>

class GraphPicture;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// The routines of modParamSet that fill window controls from the parameters
// their Tag names; the rest of modParamSet is in modParamSet.h, below the
// windows.
namespace modParamSet {

// Fills a text control (QLineEdit, QLabel) with its parameter's real value
// and the tool tip "P<n>". False (after the error report) when its Tag names
// no parameter. A box that has the focus selects the value whole, as it did
// when it got the focus, here and wherever a value is written into it.
bool GetParamToRealInput(QWidget *control);
// Writes value with the decimals of the control's parameter; the plain
// number when the Tag names no parameter.
void SetRealInputText(QWidget *control, float value);
// Limits a typed or computed real value to the raw limits of the control's
// parameter; only a limited value is written back to value and the control.
void ClipRealValue(float &value, QWidget *control);
// The number typed in box limited as ClipRealValue does. False, the box left
// as typed and nothing said, when its text is no number: Apply reports it.
bool ClipTypedValue(QLineEdit *box);
// Fills a QComboBox or QListWidget with the function-set texts of the values
// from iMinimum to iMaximum (item data = the value) and selects the current
// value. False (after the error report) when the parameter or set is missing.
bool GetParamToList(QWidget *list);

// A box (QLineEdit) or combo box that shows a parameter's value as it is,
// not a quantity made of it, shows a value the drive has not given (its
// read failed in an upload or after a write) as such, never as a number: it
// stays empty, or selects nothing, with "not read" in grey. Left so, it
// writes nothing.
void ShowNotRead(QWidget *control);
// control shows "not read" still: nothing has been typed or chosen since.
bool ShowsNotRead(const QWidget *control);
// A box or list the window fills itself with the drive's value, or with a
// value made of the drive's (a box its text, a list its entry index; -1
// for none): from then on it follows what the program reads, until the
// user changes it. ShowNotRead, GetParamToRealInput and GetParamToList fill
// so too.
void ShowFilled(QWidget *control, const QString &text);
void ShowFilled(QComboBox *list, int index);
// The box or list shows what the user typed, chose, stepped to or set as a
// default since the window last filled it; the window's own rewrite of a
// number the user typed (limited, formatted) keeps it the user's. What the
// user typed or picked is the user's also where it equals a value the window
// filled, as a WindowCopy chosen is; a step or a default that leads back to
// the value filled is the drive's still.
bool Chosen(const QWidget *control);
// What a control shows: a box its text, a list its entry index, an option
// whether it is chosen; none for other controls.
QVariant ShownValue(const QWidget *control);
// The window's write takes what control shows to the drive: while it runs,
// a loss of the value is that write left in doubt, and shows "not read"
// there too, until the user types or chooses again.
void Sent(QWidget *control);
// The window's write of what control shows ended without the drive taking
// it: refused, never sent (the OFF question declined, a Cancel or a command
// first) or left in doubt, which the control shows as "not read" already.
// What it still shows is the user's and unsent: a loss afterwards is no loss
// of that write's, and leaves it.
void NotTaken(QWidget *control);
// What control shows stays over what the program now holds of its
// parameter, read or not: what the user typed or chose stays while the
// value is read, and while it is lost too unless the window's write sent it
// (Sent) and did not end untaken (NotTaken): no value of the drive's, it is
// the user's, and the next write sends it. Input is never dropped for a
// loss the window did not cause.
bool KeepsUsersValue(const QWidget *control, bool read);
// The drive took what control shows, written by the window's Apply: it is
// the drive's value again, as if the window filled it, and follows what the
// program reads from then on.
void Taken(QWidget *control);
// control shows no value of the drive's, as the window filled it and with
// nothing typed over it: "not read" (in grey or as its text) or the "[Error]"
// of a read that failed. Such a control writes nothing.
bool LeftWithoutValue(const QWidget *control);
// Tells that nothing was written from the fields named: they show no value
// the drive has given (LeftWithoutValue).
void TellNotReadNotWritten(const QStringList &fields, const QString &title);
// control follows what the set holds of its parameter, the rule of every
// window's own copy (WindowCopy): the value read where the window filled
// the control, "not read" once the value is lost, what the user typed or
// chose kept (KeepsUsersValue).
void FollowParamValue(QWidget *control);

// The width of a value box that holds numbers up to widestNumber and
// "not read" in the language now chosen, in box's font.
int ValueBoxWidth(const QWidget *box, const QString &widestNumber);
// A label that shows a value, or a text made of values: text, or "not read"
// in grey while a value it is made of is not read (none).
void ShowValueText(QLabel *label, const std::optional<QString> &text);
// As ShowValueText, for a label with no room to grow (the control scheme's
// values between its lines, the terminal's beside their function texts):
// "not read" takes a type small enough for the label's width, down to 7
// pixels; a value takes the label's own type again.
void ShowValueTextInPlace(QLabel *label, const std::optional<QString> &text);
// A grey "not read" beside what shows a value without a text of its own (a
// group of options none of which is chosen): shown while notRead.
void ShowNotReadMark(QLabel *mark, bool notRead);
// A group of options shows a window's value without the options' signals:
// the option of value, mark hidden; or, for none, no option chosen and mark
// showing "not read". True when it shows a value. A value without its
// option is a run-time error, the group then showing none chosen.
bool ShowOptionValue(const QVector<QRadioButton *> &options, QLabel *mark, std::optional<int32_t> value);
// "not read" in grey, centred at (x, y) of pic's scale: where a curve made
// of a value the program does not know would stand. The fore colour is
// black afterwards.
void PrintNotRead(GraphPicture &pic, float x, float y);

} // namespace modParamSet
