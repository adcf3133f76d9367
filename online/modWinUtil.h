#pragma once

#include "services/globals.h"

#include <QString>
#include <cstdint>

class OnlineWindow;
class QLineEdit;
class QWidget;

// The online windows' part of modWinUtil: the repaint rule of their live
// properties, hiding on the close box, toolbar toggling and the walks over
// gOnlineWindows.
namespace modWinUtil {

// The repaint rule of a live property: True means do not repaint. Nothing is
// repainted while uploads suspend updates or the program ends; a forced
// repaint always happens; a hidden window never repaints; a shown one only
// when the value changed. stored takes the new value in every case.
template <class T>
bool SkipUpdate(T &stored, const T &value, bool force, bool visible)
{
    bool skip;
    if (gSuspendUpdates || gTerminating)
        skip = true;
    else if (force)
        skip = false;
    else if (!visible)
        skip = true;
    else
        skip = value == stored;
    stored = value;
    return skip;
}

// Why a window is asked to close.
enum UnloadMode : int {
    FormControlMenu = 0,   // the user's close box or system menu
    FormCode = 1,          // the program unloads it
    AppWindows = 2,        // the session ends
};
// The user's close only hides an online window (HideForm), which stays
// loaded with its stored values: cancel becomes True. Any other unload goes
// ahead.
void HideOnClose(OnlineWindow &window, bool &cancel, int unloadMode);

// The toolbar button of an online window: hides a shown window; shows a
// hidden one only while a drive is connected.
void ToggleOnlineWindow(OnlineWindow &window);

// The main window's pop-up menu of the display, the parameter list or the
// recorder on a right click (button 2); other windows and buttons show none.
void ShowContextMenu(const OnlineWindow &window, int button);

// Reads the box's text as a raw number of the number library's type (0
// unsigned, 1 signed decimal, 2 hexadecimal) and bit width. A text the
// library refuses (no number, or beyond the bit width) is answered by the
// warning "Format <text> of <name> is wrong!" and the focus goes back into
// the box: False, value untouched. A missing number library is a run-time
// error of the caller.
bool CheckNumberEntry(QLineEdit &box, int32_t &value, int16_t type, int16_t bits, const QString &name);

// No window of gOnlineWindows is shown.
bool NoOnlineWindowVisible();

// Reads one drive value (not quietly: a failure is told by the communication
// object) into a text box or label: the value in decimal as the read returns
// it, "[Error]" when the read failed, or "not read" when the drive answered
// without data bytes.
void ReadToControl(int16_t object, int16_t subIndex, QWidget *control);
// As ReadToControl, the value shown by the length of the answer: in decimal
// its signed reading, in hexadecimal two digits per byte.
void ReadToControlEx(int16_t object, int16_t subIndex, QWidget *control, bool hexadecimal);

// Actions > Upload and the parameter list's Update All: every value read
// from the drive (clsParamSet::UpLoad), the user told when not every value
// was read. While a transfer waits for the drive nothing is read: the user
// is told that communication is pending.
void UpLoadAll();

// After a bulk transfer that ran with updates suspended: repaints the shown
// windows from what they store, then routes every cached parameter and
// drive-profile value the program knows once more, forced. Errors are
// reported as "UpdateAllWindows"; OK goes on with the next step, Cancel
// leaves.
void UpdateAllWindows();

} // namespace modWinUtil
