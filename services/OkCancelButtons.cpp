#include "services/OkCancelButtons.h"

#include "services/modDUtil.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox *AddOkCancelButtons(QDialog &dialog, QPushButton *&ok, QPushButton *&cancel,
                                     std::function<void()> okClick)
{
    ok = new QPushButton(&dialog);
    ok->setDefault(true);
    cancel = new QPushButton(&dialog);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(ok, QDialogButtonBox::ActionRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [okClick = std::move(okClick)] {
        try {
            okClick();
        } catch (...) {
            modDUtil::ShowError(QStringLiteral("cmdOK_Click"));
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}
