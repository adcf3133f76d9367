#include "params/windows/ConfigActions.h"

#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "services/modDUtil.h"
#include "services/windows/OkCancelButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ConfigActions {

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

bool Apply(const std::function<bool(ApplyList &)> &gather)
{
    modWinUtil::BusyScope busy(modWinUtil::BusyScope::Apply);
    if (busy.Refused())
        return false;
    try {
        ApplyList list;
        if (!gather(list))
            return false;
        return modMain::DoApply(list);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("Apply"));
        return false;
    }
}

bool Choose(ConfigWindow *window, const QStringList &texts, const std::function<int32_t(int)> &objectOf)
{
    try {
        const int chosen = modWinUtil::SelectFromList(texts, window);
        if (chosen < 1 || chosen > texts.size())
            return false;
        int32_t obj = objectOf(chosen);
        return window->DoConfig(obj);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("DoConfig"));
        return false;
    }
}

} // namespace ConfigActions
