#include "params/windows/modMain.h"

#include "comm/clsRS232.h"
#include "comm/TypedNumber.h"
#include "comm/WritePasses.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/ParamWindows.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>

namespace modMain {

namespace {

const QString EditParameter = QStringLiteral("frmEditParameter");

const clsParamTag &paramOfTag(const QWidget *ctl)
{
    if (!gParamSet || !ctl)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    return *gParamSet->colParams().item(modParamSet::ControlTag(ctl));
}

int16_t objIdxOfTag(const QWidget *ctl)
{
    return static_cast<int16_t>(modParamSet::ParseInteger(modParamSet::ControlTag(ctl), INT16_MIN, INT16_MAX));
}

// Only the control's own switch counts: a value inside a frame the window
// disabled as a whole is still the drive's current value and is written.
bool disabledByWindow(const QWidget *ctl)
{
    return ctl->testAttribute(Qt::WA_ForceDisabled);
}

// The shown text of a list control's selected entry.
QString selectedText(const QWidget *ctl)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(ctl))
        return combo->currentText();
    if (const auto *list = qobject_cast<const QListWidget *>(ctl))
        return list->currentItem() ? list->currentItem()->text() : QString();
    throw RuntimeError(ErrNo::NoSuchProperty, platformErrorText(ErrNo::NoSuchProperty));
}

// A list that shows none of its entries: the value held has no text of its
// own, or the list holds none.
bool showsNoEntry(const QWidget *ctl)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(ctl))
        return combo->currentIndex() < 0;
    if (const auto *list = qobject_cast<const QListWidget *>(ctl))
        return list->currentItem() == nullptr;
    return false;
}

// The number a text begins with, the point as decimal mark whatever the
// user's locale (function-set texts come from the description file); 0 when
// it begins with none.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// The common handling of a value that cannot be collected; extra names the
// value when it was refused for its size.
bool collectFailed(const QString &procName, QWidget *ctl, const QVariant &extra = QVariant())
{
    if (ctl != nullptr) {
        try {
            ctl->setFocus();
        } catch (...) {
            // A control that cannot take the focus still gets its value reported.
        }
    }
    return ShowErrorIgnorable(procName, extra) == Mb::OK;
}

// The drive keeps a parameter in two bytes and the program reads it back as
// a signed number: a raw value outside that range would reach the drive
// wrapped (40000 as -25536), so it is refused like a value that does not fit
// its length. refused names the value for the report.
void checkParameterRange(int16_t iObjIdx, int64_t raw, QVariant &refused)
{
    if (raw >= INT16_MIN && raw <= INT16_MAX)
        return;
    refused = ParObjStrg(iObjIdx) + modVBLM_RTR::GetText(TextId::WriteTo) + QString::number(raw);
    throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
}

// A control shows "not read" or the value its parameter holds; when the
// drive never gave that value and the user left it as it was, there is
// nothing to write: the drive keeps its own.
bool untouchedUnread(const clsParamTag &param, const QWidget *ctl)
{
    return !param.fValueRead() && modParamSet::ShowsNotRead(ctl);
}

// What the program holds of the parameter of object index iObjIdx: its
// value, none while it is not read or the set does not describe it.
std::optional<int16_t> heldValue(int16_t iObjIdx)
{
    const clsParamTag *param = modParamSet::FindParam(iObjIdx);
    return param != nullptr && param->fValueRead() ? std::optional<int16_t>(param->iValue()) : std::nullopt;
}

void append(ApplyList &col, int16_t iObjIdx, int32_t value, QWidget *ctl)
{
    clsApplyObj entry;
    entry.iObjIdx = iObjIdx;
    entry.iValue = value;
    entry.objControl = ctl;
    MarkGathered(entry);
    col.append(entry);
}

} // namespace

void MarkGathered(clsApplyObj &entry)
{
    entry.shownWhenGathered = modParamSet::ShownValue(entry.objControl);
    entry.heldWhenGathered = heldValue(entry.iObjIdx);
}

bool FollowedSinceGathered(const clsApplyObj &entry)
{
    const QWidget *ctl = entry.objControl;
    if (ctl == nullptr || modParamSet::Chosen(ctl) || modParamSet::ShownValue(ctl) == entry.shownWhenGathered)
        return false;
    return modParamSet::FindParam(entry.iObjIdx) != nullptr && heldValue(entry.iObjIdx) != entry.heldWhenGathered;
}

QString ConfigWindowOf(int32_t iObj)
{
    const int number = iObj - 0x2000;
    for (const QString &window : gConfigWindows.Keys()) {
        for (const ParRange &range : gConfigWindows.InfoOf(window)) {
            if (number >= range.first && number <= range.last)
                return window;
        }
    }
    return EditParameter;
}

void Configure(int16_t iObj)
{
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    try {
        const QString name = ConfigWindowOf(iObj);
        if (name != EditParameter && gRS232) {
            int32_t value = 0;
            int16_t length = 0;
            gRS232->ReadValue(iObj, 0, value, length);
        }
        // Taken after the read: a reconnection during the wait unloads
        // every configuration window, and the registry then loads it anew.
        int32_t obj = iObj;
        // The generic dialog refusing (its busy guard) is not asked again.
        if (!gConfigWindows.Item(name)->DoConfig(obj) && name != EditParameter) {
            gConfigWindows.Unload(name);
            obj = iObj;
            gConfigWindows.Item(EditParameter)->DoConfig(obj);
        }
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Configure"));
    }
    busy = false;
}

bool DoApply(ApplyList &col, const WritePasses &passes)
{
    try {
        if (!gRS232)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        // Actions > Cancel ends the write of these passes on the wire too.
        const Caller &by = passes.By();
        QList<bool> readBackDue(col.size(), false);
        // Entries left to the drive: their windows followed what the
        // program read since the click.
        QList<bool> followed(col.size(), false);
        // Entries a pass has written: what their controls show from then on
        // follows these writes (a value left in doubt shows not read), and
        // the next pass writes them again.
        QList<bool> sent(col.size(), false);
        int previous = 0;
        // Ended already while the values were gathered and the user asked.
        bool byCommand = passes.CommandGiven();
        bool cancelled = passes.Cancelled();
        for (;;) {
            int failures = 0;
            // By index: the list is the caller's and stays whole, but a
            // reference into it must not outlive a wait.
            for (qsizetype i = 0; i < col.size() && !byCommand && !cancelled; ++i) {
                if (!col[i].fApplied && !followed[i]) {
                    const clsApplyObj entry = col[i];
                    if (!sent[i] && FollowedSinceGathered(entry)) {
                        followed[i] = true;
                    } else {
                        sent[i] = true;
                        if (WriteOrReadBack(entry.iObjIdx, entry.iSubIdx, entry.iValue, entry.iLength, true, &readBackDue[i], by))
                            col[i].fApplied = true;
                        else
                            ++failures;
                    }
                }
                cancelled = passes.Cancelled();
                // Nothing written before the user's command (Stop, Shut
                // Down, ...) may be written after it: the passes end here.
                byCommand = passes.CommandGiven();
            }
            const bool settled = failures == previous;
            previous = failures;
            if (settled || byCommand || cancelled)
                break;
        }
        // A write whose answer was lost may have been taken: the drive is
        // asked, and one it holds the value of counts as written. Cancelled
        // (Actions > Cancel, the link stopped), also while the drive is
        // asked, nothing more goes out: what the drive holds of such a write
        // is not known, and shows as not read. At the program's end nothing
        // more goes out either.
        QList<bool> unconfirmed(col.size(), false);
        for (qsizetype i = 0; i < col.size() && gParamSet && !gTerminating; ++i) {
            if (!readBackDue[i] || col[i].fApplied)
                continue;
            const clsApplyObj entry = col[i];
            if (passes.Cancelled()) {
                gParamSet->ValueInDoubt(entry.iObjIdx, entry.iSubIdx);
                continue;
            }
            switch (gParamSet->ReadBack(entry.iObjIdx, entry.iSubIdx, entry.iValue, entry.iLength, by)) {
            case clsParamSet::ReadBackFound::Written:
                col[i].fApplied = true;
                break;
            case clsParamSet::ReadBackFound::Nothing:
                unconfirmed[i] = true;
                break;
            case clsParamSet::ReadBackFound::Other:
                break;
            }
        }
        // Cancelled: nothing to tell.
        if (passes.Cancelled())
            return false;
        bool allApplied = true;
        for (qsizetype i = 0; i < col.size(); ++i)
            allApplied = allApplied && (col[i].fApplied || followed[i]);
        if (allApplied)
            return true;

        QStringList failed;
        QStringList notConfirmed;
        bool focused = false;
        for (qsizetype i = 0; i < col.size(); ++i) {
            const clsApplyObj &entry = col[i];
            if (entry.fApplied || followed[i])
                continue;
            (unconfirmed[i] ? notConfirmed : failed)
                .append(ParObjStrg(entry.iObjIdx, entry.iSubIdx != 0 ? std::optional<int32_t>(entry.iSubIdx) : std::nullopt)
                        + modVBLM_RTR::GetText(TextId::WriteTo) + QString::number(entry.iValue));
            if (!focused && entry.objControl) {
                focused = true;
                entry.objControl->setFocus();
            }
        }
        QString text = FailedToSetText(failed, notConfirmed);
        if (byCommand)
            text += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::WritingEndedAtYourCommand);
        Prompt::MsgBox(text, Mb::OKOnly);
        return false;
    } catch (...) {
        PromptService::instance().SetWaitCursor(false);
        modDUtil::ShowError(QStringLiteral("DoApply"));
        return false;
    }
}

bool AddApplObjFromRealInput(ApplyList &col, QWidget *ctl)
{
    QVariant refused;
    try {
        if (!ctl)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        if (disabledByWindow(ctl))
            return true;
        const clsParamTag &param = paramOfTag(ctl);
        if (untouchedUnread(param, ctl))
            return true;
        const float r = TypedNumber::Single(modWinUtil::ControlText(ctl));
        const int32_t raw = modParamSet::RoundToRaw(std::pow(10.0, param.iDigits()) * static_cast<double>(r));
        const int16_t iObjIdx = objIdxOfTag(ctl);
        checkParameterRange(iObjIdx, raw, refused);
        append(col, iObjIdx, raw, ctl);
        return true;
    } catch (...) {
        return collectFailed(QStringLiteral("AddApplObjFromRealInput"), ctl, refused);
    }
}

bool AddApplObjFromList(ApplyList &col, QWidget *ctl)
{
    QVariant refused;
    try {
        if (!ctl)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        if (disabledByWindow(ctl))
            return true;
        const clsParamTag &param = paramOfTag(ctl);
        if (untouchedUnread(param, ctl))
            return true;
        // Nothing shown is nothing chosen: its empty text would give 0. The
        // drive keeps its own.
        if (showsNoEntry(ctl))
            return true;
        const int32_t raw = modParamSet::RoundToRaw(leadingNumber(selectedText(ctl)));
        const int16_t iObjIdx = objIdxOfTag(ctl);
        checkParameterRange(iObjIdx, raw, refused);
        append(col, iObjIdx, raw, ctl);
        return true;
    } catch (...) {
        return collectFailed(QStringLiteral("AddApplObjFromList"), ctl, refused);
    }
}

bool AddApplyObject(ApplyList &col, int16_t iObjIdx, int32_t lValue, QWidget *ctl)
{
    QVariant refused;
    try {
        checkParameterRange(iObjIdx, lValue, refused);
        append(col, iObjIdx, lValue, ctl);
        return true;
    } catch (...) {
        return collectFailed(QStringLiteral("AddApplyObject"), ctl, refused);
    }
}

int ShowErrorIgnorable(const QString &procName, const QVariant &extra)
{
    const RuntimeError e = modDUtil::CurrentError();
    try {
        QString message = modVBLM_RTR::GetText(TextId::ErrorReportHead) + QString::number(e.number()) + modVBLM_RTR::GetText(TextId::InModule)
            + procName + QStringLiteral(":\r\n") + e.text();
        if (extra.isValid())
            message += QStringLiteral("\r\n") + extra.toString();
        message += QStringLiteral("\r\n") + modVBLM_RTR::GetText(TextId::PressOKToIgnore);
        return Prompt::MsgBox(message, Mb::OKCancel | Mb::Exclamation | Mb::DefaultButton2 | Mb::SystemModal);
    } catch (...) {
        // With no way to ask, writing nothing is the safe answer.
        return Mb::Cancel;
    }
}

QString ParObjStrg(int32_t iObj, std::optional<int32_t> vSubIdx)
{
    const int obj = iObj & 0xFFFF;
    if (obj < 0x1000 || (obj >= 0x2000 && obj <= 0x27FF)) {
        QString text = QStringLiteral("P") + QString::number(obj < 0x1000 ? obj : obj - 0x2000);
        if (vSubIdx)
            text += QLatin1Char('.') + QString::number(*vSubIdx);
        return text;
    }
    QString text = modVBLM_RTR::GetText(TextId::Obj0x) + QStringLiteral("%1").arg(obj, 4, 16, QLatin1Char('0')).toUpper();
    if (vSubIdx)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(*vSubIdx & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

bool ParToObj(int32_t n, int32_t &iObj)
{
    if (n < 0x1000) {
        iObj = n + 0x2000;
        return true;
    }
    iObj = n;
    return false;
}

} // namespace modMain
