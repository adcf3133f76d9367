#pragma once

#include <QString>
#include <memory>

class QDialog;
class QPrinter;
class QWidget;

// Every message box, input box, file dialog, printer dialog, beep and mouse
// pointer change of the program goes through the installed prompt service:
// the production form shows Qt dialogs, the tests install a scripted form
// that answers and records, so no test leaves a modal dialog open.
//
// Buttons, icons and answers use the message-box numbers the program's
// texts are written against.
namespace Mb {
enum Buttons : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512,
    SystemModal = 4096,
};
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

class PromptService {
public:
    virtual ~PromptService() = default;

    // An empty title shows the program's title.
    virtual int MsgBox(const QString &text, int buttons = Mb::OKOnly, const QString &title = QString()) = 0;
    // The typed text, or an empty text when the user cancelled.
    virtual QString InputBox(const QString &prompt, const QString &title = QString(),
                             const QString &defaultText = QString()) = 0;
    // The chosen path, or an empty text when the user cancelled. filter uses
    // Qt's form: "Parameter Files (*.txt);;All Files (*)".
    virtual QString GetOpenFileName(const QString &title, const QString &dir, const QString &filter) = 0;
    virtual QString GetSaveFileName(const QString &title, const QString &dir, const QString &filter) = 0;
    // True when the user accepted the printer dialog for printer: printer
    // and copies, without page-range and selection choices, since a
    // printout always holds the whole list.
    virtual bool PrintDialog(QPrinter *printer, const QString &title) = 0;
    virtual void Beep() = 0;
    // The hourglass (true) or the normal pointer (false).
    virtual void SetWaitCursor(bool wait) = 0;
    // Shows a dialog of the program modally; its QDialog::DialogCode. The
    // dialog hands its answer back in its own members.
    virtual int ExecDialog(QDialog &dialog) = 0;

    // The installed service. The application installs the production form
    // at start-up; without any, prompts go to the error output and get the
    // answer that does least.
    static PromptService &instance();
    // Installs service (nullptr removes it).
    static void install(std::unique_ptr<PromptService> service);
};

// Short forms for the callers.
namespace Prompt {
inline PromptService &get() { return PromptService::instance(); }
inline int MsgBox(const QString &text, int buttons = Mb::OKOnly, const QString &title = QString())
{
    return get().MsgBox(text, buttons, title);
}
inline void Beep() { get().Beep(); }
// The save dialog for a text file: a name chosen without extension gets
// ".txt", as the dialog's default extension. The dialog asked before
// replacing the file named as typed; the one the added extension names is
// asked about here, with No as the default. An empty text when the user
// cancelled or would not replace it.
QString GetSaveTextFileName(const QString &title, const QString &start);
}
