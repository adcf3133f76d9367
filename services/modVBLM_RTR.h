#pragma once

#include "resources/TextId.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Text localization: every user-visible text by its id (named in TextId), in
// the current language (1 English, 2 German; German ids are English + 2640).
namespace modVBLM_RTR {

// The text of id in the current language; "Invalid Index" for an id the
// string table does not hold. The first call chooses the language ("/L="
// switch, the settings file, or the language dialog); id -1 asks again.
QString GetText(int32_t id);

// The language names in list order (names[0] "English" is language 1,
// names[1] "Deutsch" language 2), the id offset step 2640; the count.
int32_t GetLanguages(QStringList &names, int32_t &idOffset);

// The command line the "/L=" switch is looked for in (the arguments after the
// program's name, joined by blanks); the start procedure hands it over before
// the first lookup. Until then the application's own arguments are used.
void SetCommandLine(const QString &commandLine);

// The window that asks the user for the language when neither the "/L="
// switch nor the settings file decides it: it gets the language names and
// returns the 1-based position of the one chosen, 0 when it closed without a
// choice (the program ends). The application installs it at start-up; until
// then the first language is taken.
using LanguageDialog = std::function<int32_t(const QStringList &names)>;
void SetLanguageDialog(LanguageDialog dialog);

// Lets the user choose the language again and re-applies the texts of every
// loaded window.
void ChangeLanguage();

} // namespace modVBLM_RTR
