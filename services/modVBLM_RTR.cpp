#include "services/modVBLM_RTR.h"

#include "platform/PrivateProfile.h"
#include "platform/RuntimeError.h"
#include "resources/stringtable/StringTable.h"
#include "services/globals.h"
#include "services/PromptService.h"
#include "services/TextWindow.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace modVBLM_RTR {

namespace {

constexpr int32_t OffsetStep = 2640;
const QString GeneralSettings = QStringLiteral("General Settings");
const QString LanguageKey = QStringLiteral("VBLM_Language");

// The language is decided once gLanguage is 1 or 2; the offset stays in
// force while a new choice is being made, for lookups that arrive meanwhile.
int32_t s_idOffset = 0;
bool s_choosing = false;
std::optional<QString> s_commandLine;

QString commandLine()
{
    if (s_commandLine)
        return *s_commandLine;
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

QString settingsFile()
{
    return PrivateProfile::FilePath(gIniFile);
}

// A failure while the language is chosen: the user may end the program,
// retry the step or go on with the next one.
void runStep(const std::function<void()> &step)
{
    for (;;) {
        try {
            step();
            return;
        } catch (...) {
            RuntimeError e(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
            try {
                throw;
            } catch (const RuntimeError &r) {
                e = r;
            } catch (...) {
                // Any other exception is told as an invalid call.
            }
            const int answer = Prompt::MsgBox(e.text() + QStringLiteral("(Code") + QString::number(e.number())
                                                  + QStringLiteral(")"),
                                              Mb::AbortRetryIgnore | Mb::Exclamation,
                                              QStringLiteral("VBLM_RTString()"));
            if (answer == Mb::Abort)
                std::exit(EXIT_FAILURE);
            if (answer != Mb::Retry)
                return;
        }
    }
}

LanguageDialog &languageDialog()
{
    static LanguageDialog dialog;
    return dialog;
}

// Without a language window (no application installed one) the first
// language is taken. 0: the window closed without a choice.
int32_t askForLanguage(const QStringList &names)
{
    if (!languageDialog())
        return 1;
    PromptService::instance().SetWaitCursor(false);
    const int32_t chosen = languageDialog()(names);
    return chosen <= 0 ? 0 : std::min<int32_t>(chosen, static_cast<int32_t>(names.size()));
}

void chooseLanguage()
{
    const int32_t before = gLanguage;
    const bool initialised = before != 0;
    QStringList names;
    int32_t count = 0;
    runStep([&] {
        gLanguage = 0;
        int32_t step = 0;
        count = GetLanguages(names, step);
        if (count == 1)
            gLanguage = 1;
    });
    runStep([&] {
        if (initialised || gLanguage != 0)
            return;
        const QString line = commandLine();
        for (int32_t i = 1; i <= count; ++i) {
            if (line.contains(QStringLiteral("/L=") + names[i - 1], Qt::CaseInsensitive))
                gLanguage = i;
        }
    });
    runStep([&] {
        if (initialised || gLanguage != 0)
            return;
        const int64_t stored = PrivateProfile::GetInt(GeneralSettings, LanguageKey, 0, settingsFile());
        // A stored number outside the list would make every text "Invalid
        // Index"; such a key is treated as not chosen, so the user is asked.
        if (stored >= 1 && stored <= count)
            gLanguage = static_cast<int32_t>(stored);
    });
    runStep([&] {
        if (gLanguage != 0)
            return;
        gLanguage = askForLanguage(names);
        // A question the program's end closed (a signal) chose nothing: the
        // run ends in the language it had, and the next start asks again.
        if (gLanguage == 0)
            gLanguage = before;
        else
            PrivateProfile::WriteString(GeneralSettings, LanguageKey, QString::number(gLanguage), settingsFile());
    });
    if (gLanguage == 0)
        gLanguage = 1;
    s_idOffset = (gLanguage - 1) * OffsetStep;
}

} // namespace

QString GetText(int32_t id)
{
    if ((id == -1 || gLanguage == 0) && !s_choosing) {
        s_choosing = true;
        chooseLanguage();
        s_choosing = false;
    }
    if (id == -1)
        return QString();
    if (const char *text = StringTable::find(id + s_idOffset))
        return QString::fromUtf8(text);
    return QStringLiteral("Invalid Index");
}

int32_t GetLanguages(QStringList &names, int32_t &idOffset)
{
    names = {QStringLiteral("English"), QStringLiteral("Deutsch")};
    idOffset = OffsetStep;
    return static_cast<int32_t>(names.size());
}

void SetLanguageDialog(LanguageDialog dialog)
{
    languageDialog() = std::move(dialog);
}

void SetCommandLine(const QString &commandLine)
{
    s_commandLine = commandLine;
}

void ChangeLanguage()
{
    GetText(-1);
    for (TextWindow *window : TextWindow::loadedWindows()) {
        try {
            window->lblVBLMTrigger_Change();
        } catch (...) {
            // A window that cannot take its texts keeps the old ones; the others go on.
        }
    }
}

} // namespace modVBLM_RTR
