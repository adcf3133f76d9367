#include "services/windows/OkCancelButtons.h"

#include "services/modDUtil.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

// Watches its window for the Esc that reaches the window itself, and the
// window's frame in the main window, which holds the focus while no control
// of the window has it.
class EscToCancel : public QObject {
public:
    EscToCancel(QWidget &window, QPushButton *cancel) : QObject(&window), m_window(window), m_cancel(cancel)
    {
        window.installEventFilter(this);
        watchFrame();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::ParentChange)
            watchFrame();
        if (event->type() != QEvent::KeyPress || (watched != &m_window && watched != m_frame) || m_cancel.isNull())
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_cancel->click();
        return true;
    }

private:
    void watchFrame()
    {
        if (!m_frame.isNull())
            m_frame->removeEventFilter(this);
        m_frame = qobject_cast<QMdiSubWindow *>(m_window.parentWidget());
        if (!m_frame.isNull())
            m_frame->installEventFilter(this);
    }

    QWidget &m_window;
    QPointer<QMdiSubWindow> m_frame;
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
    new EscToCancel(window, cancel);
}
