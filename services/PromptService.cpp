/*
 * Keeps the installed prompt service and supplies a fallback form that answers without showing
 * anything. It also adds the text-file save dialog on top of whichever service is installed.
 * instance installs the fallback lazily, so callers always get a service; install replaces the
 * held one and destroys the previous one.
 */
#include "services/PromptService.h"

#include "services/modVBLM_RTR.h"

#include <QDebug>
#include <QFileInfo>

namespace {

// Stands in while no service is installed (a tool without windows): each
// prompt goes to the error output and gets the answer that does least.
class UninstalledPromptService : public PromptService {
public:
    int MsgBox(const QString &text, int buttons, const QString &) override
    {
        qWarning().noquote() << text;
        // The low three bits pick the button set, so icon and default-button flags are ignored.
        // For example, YesNo|DefaultButton2|Exclamation = 4+256+48 = 308, and 308 & 7 = 4, which
        // answers No. OKCancel, YesNoCancel and RetryCancel fall through to Cancel.
        switch (buttons & 7) {
        case Mb::OKOnly: return Mb::OK;
        case Mb::AbortRetryIgnore: return Mb::Ignore;
        case Mb::YesNo: return Mb::No;
        default: return Mb::Cancel;
        }
    }
    QString InputBox(const QString &prompt, const QString &, const QString &) override
    {
        qWarning().noquote() << prompt;
        return QString();
    }
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    bool PrintDialog(QPrinter *, const QString &) override { return false; }
    void Beep() override {}
    void SetWaitCursor(bool) override {}
    int ExecDialog(QDialog &) override { return 0; }
};

std::unique_ptr<PromptService> &installed()
{
    static std::unique_ptr<PromptService> service;
    return service;
}

} // namespace

PromptService &PromptService::instance()
{
    std::unique_ptr<PromptService> &service = installed();
    if (!service)
        service = std::make_unique<UninstalledPromptService>();
    return *service;
}

void PromptService::install(std::unique_ptr<PromptService> service)
{
    installed() = std::move(service);
}

QString Prompt::GetSaveTextFileName(const QString &title, const QString &start)
{
    const QString typed = get().GetSaveFileName(title, start, QStringLiteral("Text Files (*.txt);;All Files (*)"));
    // A cancelled dialog (empty text) and a name that already has an extension, such as "log.csv",
    // are returned as they are.
    if (typed.isEmpty() || !QFileInfo(typed).suffix().isEmpty())
        return typed;
    const QString path = typed + QStringLiteral(".txt");
    // The user is asked only when the extended name already exists; any answer but Yes returns an
    // empty text, as if cancelled.
    if (QFileInfo::exists(path)
        && MsgBox(path + modVBLM_RTR::GetText(TextId::AlreadyExistsReplaceIt), Mb::YesNo | Mb::DefaultButton2 | Mb::Exclamation)
               != Mb::Yes)
        return QString();
    return path;
}
