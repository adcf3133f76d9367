/*
 * Builds the OK/Cancel button row of small modal dialogs and routes keys to those buttons.
 * AddOkCancelButtons makes both buttons children of the dialog, wires OK to the caller's handler
 * and Cancel to reject. ClickOkCancelByKey lets a dialog's own key handler forward Return, Enter
 * and Esc to them. CancelByEsc hangs a filter object on a window so that a plain Esc clicks its
 * Cancel button.
 */
#include "services/OkCancelButtons.h"

#include "services/modDUtil.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// Watches its window for the Esc that reaches the window itself.
class EscToCancel : public QObject {
public:
    EscToCancel(QWidget &window, QPushButton *cancel) : QObject(&window), m_cancel(cancel)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses sent to the window itself count; once the Cancel button is destroyed,
        // the QPointer reads null and every event passes through.
        if (watched != parent() || event->type() != QEvent::KeyPress || m_cancel.isNull())
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Esc with Shift, Ctrl or any other modifier is left to the window.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_cancel->click();
        // Returning true consumes the Esc, so the window's own key handling does not run for it as
        // well.
        return true;
    }

private:
    QPointer<QPushButton> m_cancel;
};

} // namespace

QDialogButtonBox *AddOkCancelButtons(QDialog &dialog, QPushButton *&ok, QPushButton *&cancel,
                                     std::function<void()> okClick)
{
    ok = new QPushButton(&dialog);
    ok->setDefault(true);
    cancel = new QPushButton(&dialog);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(ok, QDialogButtonBox::ActionRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // The handler is moved into the lambda, and anything it throws is caught and reported here, so
    // no exception leaves the clicked signal.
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

bool ClickOkCancelByKey(const QKeyEvent &event, QPushButton *ok, QPushButton *cancel)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ok->click();
        return true;
    case Qt::Key_Escape:
        cancel->click();
        return true;
    default:
        return false;
    }
}

void CancelByEsc(QWidget &window, QPushButton *cancel)
{
    // The filter is parented to window and is deleted with it, so the returned pointer need not be
    // kept.
    new EscToCancel(window, cancel);
}
