#include "shell/QtPromptService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

QWidget *activeParent()
{
    return QApplication::activeWindow();
}

QString programTitle(const QString &title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    // What Esc and a close without a button answer: Cancel where the box has
    // it, else No, never the first button; NoButton: the box cannot be
    // closed without a choice.
    QMessageBox::StandardButton escape;
};

ButtonSet buttonSet(int group)
{
    using B = QMessageBox;
    switch (group) {
    case Mb::OKCancel: return {{B::Ok, B::Cancel}, B::Cancel};
    case Mb::AbortRetryIgnore: return {{B::Abort, B::Retry, B::Ignore}, B::NoButton};
    case Mb::YesNoCancel: return {{B::Yes, B::No, B::Cancel}, B::Cancel};
    case Mb::YesNo: return {{B::Yes, B::No}, B::No};
    case Mb::RetryCancel: return {{B::Retry, B::Cancel}, B::Cancel};
    default: return {{B::Ok}, B::Ok};
    }
}

// A message box that, without an escape button, takes neither Esc nor a
// close: Qt's own box would make its Abort button the escape button.
class ChoiceBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool mustChoose = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (mustChoose && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (mustChoose) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

int answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel: return Mb::Cancel;
    case QMessageBox::Abort: return Mb::Abort;
    case QMessageBox::Retry: return Mb::Retry;
    case QMessageBox::Ignore: return Mb::Ignore;
    case QMessageBox::Yes: return Mb::Yes;
    case QMessageBox::No: return Mb::No;
    default: return Mb::OK;
    }
}

QMessageBox::Icon iconOf(int icon)
{
    switch (icon) {
    case Mb::Critical: return QMessageBox::Critical;
    case Mb::Question: return QMessageBox::Question;
    case Mb::Exclamation: return QMessageBox::Warning;
    case Mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int QtPromptService::MsgBox(const QString &text, int buttons, const QString &title)
{
    ChoiceBox box(iconOf(buttons & 0x70), programTitle(title), text, QMessageBox::NoButton, activeParent());
    const ButtonSet set = buttonSet(buttons & 0x0F);
    for (QMessageBox::StandardButton b : set.buttons)
        box.addButton(b);
    const int defaultIndex = (buttons & Mb::DefaultButton3) ? 2 : (buttons & Mb::DefaultButton2) ? 1 : 0;
    box.setDefaultButton(set.buttons.value(defaultIndex, set.buttons.first()));
    box.mustChoose = set.escape == QMessageBox::NoButton;
    if (!box.mustChoose)
        box.setEscapeButton(set.escape);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // A box that ends without a button (the program quitting under it) gets
    // the answer that does least.
    QAbstractButton *clicked = box.clickedButton();
    if (clicked != nullptr)
        return answerOf(box.standardButton(clicked));
    return box.mustChoose ? Mb::Ignore : answerOf(set.escape);
}

QString QtPromptService::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(activeParent(), programTitle(title), prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    return ok ? text : QString();
}

QString QtPromptService::GetOpenFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(activeParent(), title, dir, filter);
}

QString QtPromptService::GetSaveFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(activeParent(), title, dir, filter);
}

bool QtPromptService::PrintDialog(QPrinter *printer, const QString &title)
{
    QPrintDialog dialog(printer, activeParent());
    dialog.setWindowTitle(title);
    // Printing to a file stays: it is the PDF printer of a machine without
    // a print server.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

void QtPromptService::Beep()
{
    QApplication::beep();
}

void QtPromptService::SetWaitCursor(bool wait)
{
    // The pointer is a state, not a stack: repeated calls change nothing.
    if (wait == m_waitCursor)
        return;
    m_waitCursor = wait;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

int QtPromptService::ExecDialog(QDialog &dialog)
{
    return dialog.exec();
}
