#include "services/windows/OkCancelButtons.h"

#include "services/modDUtil.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

// Watches its window for a key that reaches the window itself (no control
// took it), and the window's frame in the main window, which holds the focus
// while no control of the window has it; the key clicks a button.
class KeyToButton : public QObject {
public:
    enum class Key { Escape, Enter };

    KeyToButton(QWidget &window, QPushButton *button, Key key)
        : QObject(&window), m_window(window), m_button(button), m_key(key)
    {
        window.installEventFilter(this);
        watchFrame();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::ParentChange)
            watchFrame();
        if (event->type() != QEvent::KeyPress || (watched != &m_window && watched != m_frame) || m_button.isNull())
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!matches(*key))
            return false;
        clicked()->click();
        return true;
    }

private:
    bool matches(const QKeyEvent &key) const
    {
        if (m_key == Key::Escape)
            return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
        // The keypad's Enter comes with the keypad modifier.
        return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }

    // Enter presses the window's button that has the focus, as in a dialog;
    // otherwise the window's own button.
    QPushButton *clicked() const
    {
        auto *focused = qobject_cast<QPushButton *>(m_window.focusWidget());
        if (m_key == Key::Enter && focused != nullptr && focused->isEnabled())
            return focused;
        return m_button.data();
    }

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
    QPointer<QPushButton> m_button;
    Key m_key;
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
    new KeyToButton(window, cancel, KeyToButton::Key::Escape);
}

void OkByEnter(QWidget &window, QPushButton *ok)
{
    new KeyToButton(window, ok, KeyToButton::Key::Enter);
}
