#pragma once

#include "comm/WritePasses.h"
#include "params/windows/clsApplyObj.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class QWidget;

// The configuration framework's routines of modMain: from a parameter to the
// window that edits it, and from a window's values back to the drive.
namespace modMain {

// The registry key of the configuration window that edits object iObj: the
// first registered window that serves its parameter number;
// "frmEditParameter" for every object no dedicated window takes.
QString ConfigWindowOf(int32_t iObj);

// Opens the configuration window of iObj (a fresh value of the parameter is
// read first, not quiet); when that window declines, it is unloaded and the
// generic edit dialog opens for iObj. A call while one runs is dropped.
void Configure(int16_t iObj);

// Writes every entry of col not yet applied, quietly, in passes that repeat
// while the number of failures still changes; gAbort (Actions > Cancel, the
// link stopped) stops at the current entry, whose write Actions > Cancel
// keeps from being sent again: False, no message, nothing read back, and a
// value a write may have changed shows as not read. Otherwise what is left
// unwritten is read back from the drive where a write of it went unanswered
// (WriteOrReadBack): a value the drive holds counts as written. The rest is
// reported in one "Failed to set" message (FailedToSetText: those whose
// read-back brought no value with "The drive did not answer."), its first
// control gets the focus, and the result is False. True when every entry is
// written, or left to the drive: an entry whose control, filled by the
// window and not typed over, followed what the program read or lost of its
// parameter since the adders took it holds a value the drive no longer has,
// and is not written (the drive keeps its own, which the window shows),
// told or read back. passes begin at the user's go-ahead (the Apply's click): a
// command or a Cancel given since, also while the values were gathered,
// ends them before their first write.
bool DoApply(ApplyList &col, const WritePasses &passes = WritePasses());

// Marks entry as gathered now: what its control shows and the value the
// program holds of its parameter. The adders mark every entry.
void MarkGathered(clsApplyObj &entry);
// The program read or lost the entry's parameter since it was gathered (a
// keypad's change polled while earlier writes or a question waited), and
// the control it came from, filled by the window and not typed over,
// followed: the value gathered is no longer the drive's, nor anything the
// user typed or chose. Written, it would put back an old value; the drive
// keeps its own, which the window shows.
bool FollowedSinceGathered(const clsApplyObj &entry);

// The adders return whether the caller goes on collecting: a value that
// cannot be taken gets the ignorable report; OK skips it (True), Cancel
// stops the apply (False). A raw value outside -32768..32767, the range in
// which parameters are read back, is such a value: it is never wrapped into
// the two bytes the drive keeps.
//
// The shown real value of a control bound to a parameter (Tag = ParamKey),
// as raw value = value x 10^iDigits, rounded half to even. A control the
// window disabled adds nothing; neither does a control (of either adder)
// left at the value of a parameter the drive never gave.
bool AddApplObjFromRealInput(ApplyList &col, QWidget *ctl);
// The number at the start of the selected entry of a QComboBox or
// QListWidget bound to a parameter (a function-set text begins with its
// value); a text without a leading number gives 0.
bool AddApplObjFromList(ApplyList &col, QWidget *ctl);
// A raw value computed by the window, unscaled; added whenever it fits.
bool AddApplyObject(ApplyList &col, int16_t iObjIdx, int32_t lValue, QWidget *ctl = nullptr);

// The common error report for the exception being handled (call it inside a
// catch block), with the line "(Press OK to Ignore)" and Cancel as the
// default button. Returns Mb::OK (skip the value) or Mb::Cancel.
int ShowErrorIgnorable(const QString &procName, const QVariant &extra = QVariant());

// The text of an object index in messages: "P12", "P13.2", "Obj 0x6060.01".
// An index below 0x1000 is taken as a parameter number.
QString ParObjStrg(int32_t iObj, std::optional<int32_t> vSubIdx = std::nullopt);

// A number the user typed: below 0x1000 it is a parameter number (iObj =
// 0x2000 + n, True), otherwise an object index (iObj = n, False).
bool ParToObj(int32_t n, int32_t &iObj);

} // namespace modMain
