/*
 * Shared actions of the configuration windows: the OK/Cancel/Apply button row, the Apply path that
 * gathers and writes parameter values, queries on the resulting ApplyList and picking an item from
 * a list. Apply holds a BusyScope, lets the caller fill an ApplyList, then Write snapshots the
 * controls' shown values, tells the window what is being sent, runs the write and hands the window
 * the entries whose controls were left unchanged meanwhile. Taken, WrittenValue and TakenValue
 * read fApplied and iValue of the entries by object index.
 */
#include "params/windows/ConfigActions.h"

#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "services/modDUtil.h"
#include "services/windows/OkCancelButtons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <algorithm>

namespace ConfigActions {

// The buttons are parented to the window, but the row itself has none and must be added to the
// window's layout; it lays them out as OK, Cancel, Apply, pushed right by the stretch. Button
// texts are not set here.
QHBoxLayout *ButtonRow(ConfigWindow *window, QPushButton *&ok, QPushButton *&apply, QPushButton *&cancel,
                       const std::function<void()> &okClick, const std::function<void()> &applyClick)
{
    ok = new QPushButton(window);
    apply = new QPushButton(window);
    cancel = new QPushButton(window);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(apply);
    QObject::connect(ok, &QPushButton::clicked, window, okClick);
    QObject::connect(apply, &QPushButton::clicked, window, applyClick);
    QObject::connect(cancel, &QPushButton::clicked, window, [window] { window->Unload(); });
    CancelByEsc(*window, cancel);
    return row;
}

bool Apply(ConfigWindow *window, const std::function<bool(ApplyList &)> &gather)
{
    // Adapts a gather callback that does not need the write passes.
    return Apply(window, [&gather](ApplyList &list, const WritePasses &) { return gather(list); });
}

bool Apply(ConfigWindow *window, const std::function<bool(ApplyList &, const WritePasses &)> &gather)
{
    // A refused scope returns before anything is gathered; the scope lasts until return, so it
    // covers the write as well.
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
    if (busy.Refused())
        return false;
    try {
        // The writes are asked at the click: a command or a Cancel given
        // while the values are gathered (a read, a question, the OFF test's
        // pause) ends them before the first goes out.
        const WritePasses passes;
        ApplyList list;
        // A gather that returns false ends the apply with nothing written.
        if (!gather(list, passes))
            return false;
        return Write(window, list, [&list, &passes] { return modMain::DoApply(list, passes); });
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Apply"));
        return false;
    }
}

bool Write(ConfigWindow *window, ApplyList &list, const std::function<bool()> &write)
{
    // One shown value per entry, in list order, so index i pairs with entry i after the write.
    QVector<QVariant> before;
    for (const clsApplyObj &entry : list)
        before.append(modParamSet::ShownValue(entry.objControl));
    window->Sending(list);
    // The window may be closed while the drive is waited for.
    const QPointer<ConfigWindow> guarded(window);
    const bool written = write();
    // A closed or unloaded window is not touched again; only the write's result is returned.
    if (guarded.isNull() || guarded->IsUnloaded())
        return written;
    ApplyList taken = list;
    for (qsizetype i = 0; i < taken.size(); ++i) {
        if (modParamSet::ShownValue(taken[i].objControl) != before.at(i))
            taken[i].fApplied = false;
    }
    guarded->TakeApplied(taken);
    return written;
}

bool Taken(const ApplyList &writes, const QVector<int16_t> &objects)
{
    // Example: entries for 5 applied and 7 not; objects {5} gives true, {5, 7} false, {9} false
    // because no entry matched.
    bool any = false;
    for (const clsApplyObj &entry : writes) {
        if (!objects.contains(entry.iObjIdx))
            continue;
        if (!entry.fApplied)
            return false;
        any = true;
    }
    return any;
}

std::optional<int32_t> WrittenValue(const ApplyList &writes, int16_t obj)
{
    // Searching from the end makes the last write of obj the one returned.
    const auto last = std::find_if(writes.rbegin(), writes.rend(),
                                   [obj](const clsApplyObj &entry) { return entry.iObjIdx == obj; });
    if (last == writes.rend())
        return std::nullopt;
    return last->iValue;
}

std::optional<int32_t> TakenValue(const ApplyList &writes, int16_t obj)
{
    // A value is given only when every write of obj was applied.
    if (!Taken(writes, {obj}))
        return std::nullopt;
    return WrittenValue(writes, obj);
}

bool Choose(ConfigWindow *window, const QStringList &texts, const std::function<int32_t(int)> &objectOf)
{
    try {
        const int chosen = modWinUtil::SelectFromList(texts, window);
        // The choice is 1-based; 0 or anything past the last text means nothing was chosen.
        if (chosen < 1 || chosen > texts.size())
            return false;
        int32_t obj = objectOf(chosen);
        return window->DoConfig(obj);
    } catch (...) {
        // Errors from the selection, objectOf or DoConfig are reported under "DoConfig" and return
        // false.
        modDUtil::ShowError(QStringLiteral("DoConfig"));
        return false;
    }
}

} // namespace ConfigActions
