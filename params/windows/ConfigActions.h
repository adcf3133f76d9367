#pragma once

#include "params/windows/clsApplyObj.h"

#include <QStringList>
#include <cstdint>
#include <functional>

class ConfigWindow;
class QHBoxLayout;
class QPushButton;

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
// DoApply writes it. False when gather stops (the user cancelled at a value
// that could not be taken: nothing is written), when DoApply could not
// write everything (it says what), or after the report "Apply" of an error.
bool Apply(const std::function<bool(ApplyList &)> &gather);

// Offers texts through the selection list over window and opens the group
// chosen: DoConfig of window with objectOf(the 1-based entry). False when
// the user cancelled, or after the report "DoConfig" of an error.
bool Choose(ConfigWindow *window, const QStringList &texts, const std::function<int32_t(int)> &objectOf);

} // namespace ConfigActions
