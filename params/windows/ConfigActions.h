#pragma once

#include "params/windows/clsApplyObj.h"

#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

class ConfigWindow;
class QHBoxLayout;
class QPushButton;
class WritePasses;

// What the configuration windows do alike around their own controls: the
// row of OK, Apply and Cancel, the apply of what they gather, and the choice
// of the group (output, input, set...) to edit.
namespace ConfigActions {

// Creates the window's OK, Cancel and Apply buttons in a row, in this order,
// right-aligned, for the caller to place: OK runs okClick, Apply runs
// applyClick, Cancel (and Esc) unloads the window without writing.
QHBoxLayout *ButtonRow(ConfigWindow *window, QPushButton *&ok, QPushButton *&apply, QPushButton *&cancel,
                       const std::function<void()> &okClick, const std::function<void()> &applyClick);

// A window's Apply: under the apply guard (False at once while another
// apply holds it), gather adds the window's values to a new apply list and
// DoApply writes it (Write). False when gather stops (the user cancelled at
// a value that could not be taken: nothing is written), when DoApply could
// not write everything (it says what), or after the report "Apply" of an
// error.
bool Apply(ConfigWindow *window, const std::function<bool(ApplyList &)> &gather);
// The same for a gather that goes on after a wait (the OFF test's pause):
// passes tells it whether the writes asked at the click were ended
// meanwhile (Actions > Cancel, the user's command), which then go out no
// more, so that it asks the user nothing more for them.
bool Apply(ConfigWindow *window, const std::function<bool(ApplyList &, const WritePasses &)> &gather);

// Writes the list a window gathered with write (DoApply, or a write of the
// window's own that marks what the drive took fApplied): the window learns
// first that its values go out (ConfigWindow::Sending), and afterwards what
// the drive took (ConfigWindow::TakeApplied): the entries written whose
// controls show still what they showed before; what the user typed or chose
// meanwhile stays the user's. write's result.
bool Write(ConfigWindow *window, ApplyList &list, const std::function<bool()> &write);

// The drive took every write of the parameters of objects in writes, and
// there was one.
bool Taken(const ApplyList &writes, const QVector<int16_t> &objects);
// The value writes write to the parameter of object index obj, the last
// one where they write it twice; none when they do not write it.
std::optional<int32_t> WrittenValue(const ApplyList &writes, int16_t obj);
// The value the drive took of the parameter of object index obj; none when
// writes did not write it or a write of it was not taken.
std::optional<int32_t> TakenValue(const ApplyList &writes, int16_t obj);

// Offers texts through the selection list over window and opens the group
// chosen: DoConfig of window with objectOf(the 1-based entry). False when
// the user cancelled, or after the report "DoConfig" of an error.
bool Choose(ConfigWindow *window, const QStringList &texts, const std::function<int32_t(int)> &objectOf);

} // namespace ConfigActions
