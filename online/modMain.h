#pragma once

#include <cstdint>

// The value router of modMain: every value read, written or polled from the
// drive passes through UpdateObject, which keeps the program's caches
// current and hands the value to every online window that shows it.
namespace modMain {

// Routes one value: object is the object index (0x2000 + n for Pn), value
// holds its signed 16-bit reading afterwards for a parameter object. force
// stores and routes a value equal to the cached one. While uploads suspend
// updates nothing happens. Errors are reported as "UpdateObject", never
// raised; the rest of that value's routing is then skipped.
//
// A parameter's record (P0 to P990, the recorder's P400 to P407 among them)
// holds the value at sub-index 0 of its object; a value at another
// sub-index is no parameter's.
//
// P999 names a parameter changed on the drive itself: that parameter is
// polled until its value arrives, then P999 is reset. A second change
// reported meanwhile is fetched as well, each parameter is put on the poll
// list once however often P999 repeats it, and a P999 value that names no
// parameter object (P0 to P1279) is dropped.
void UpdateObject(int16_t object, int16_t subIndex, int32_t &value, bool force);

// A value the program holds already, shown again in every window that shows
// it (after a transfer) as UpdateObject shows one the drive gave. It is no
// news of the drive's: a change P999 reports is still fetched.
void ShowHeldValue(int16_t object, int16_t subIndex, int32_t value);

// The drive answered a read or poll of object.subIndex without data bytes,
// or a write of it went unanswered and is not read back: it gave no value.
// A parameter's value the set held as read is lost (ParamValueLost), a
// drive-profile object's is no longer known, the windows that show the value
// show it not read until a value arrives (of the monitor's values, those of
// the display). Where the drive answered, a fetch of a parameter P999 named
// ends as the value's arrival ends it; a poll nobody answered (answered
// false) leaves the fetch to its next cycle, or the keypad's value would
// never be fetched.
void ValueNotGiven(int16_t object, int16_t subIndex, bool answered = true);

// Nobody polls object.subIndex any more (the last window that polled it was
// closed). What the windows hold of it stays as it is while a poll of
// another's or a read brings the value (UpdateObject, ValueNotGiven); until
// then it is no longer followed.
void PollEnded(int16_t object, int16_t subIndex);
// object.subIndex goes on the poll list, where nobody polled it. A live
// value, the monitor's or a drive-profile object's, that was no longer
// followed since its poll ended is not known to be the drive's: it is told
// as ValueNotGiven tells one the drive did not give, and its windows, shown
// or hidden, show it not read until the poll brings it. A parameter's value
// is the one the set holds, which every window and the list show alike; it
// is not touched.
void PollStarting(int16_t object, int16_t subIndex);

// The loaded configuration windows, and the windows that show the
// parameter beside their own values (ParamFollower), show what the set holds
// of the parameter of object index object: "not read", or its value wherever
// the user has neither typed nor chosen one (ConfigWindow::FollowParamValue).
void WindowsFollowParam(int16_t object);

// The parameter of object index object has no value of the drive's (a
// write the drive may have taken, read back without an answer, or a read
// that failed): the list, the configuration windows and the online windows
// that show it show "not read" until it is read. The online windows take it
// by the rows of UpdateObject that bring them the value, also while an
// upload suspends updates. A parameter the loaded description no longer
// holds reaches those online windows alone, and the list's row of it, which
// shows that the set holds no value of it.
void ParamValueLost(int16_t object);

// Makes UpdateObject the communication object's value router.
void InstallValueRouter();

// Whether a feedback system (encoder) is connected.
bool GetFeedbackConnected();
// Sets gFeedbackConnected; a shown (or force-repainting) control-scheme
// window shows or hides its encoder controls with it, unless updates are
// suspended.
void SetFeedbackConnected(bool flag);

} // namespace modMain
