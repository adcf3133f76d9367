#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Text localization: every user-visible text by its numeric id, in the
// current language (1 English, 2 German; German ids are English + 2640).
namespace modVBLM_RTR {

// The text of id in the current language; "Invalid Index" for an id the
// string table does not hold. The first call chooses the language ("/L="
// switch, the settings file, or the language dialog); id -1 asks again.
QString GetText(int32_t id);

// The language names ("English", "Deutsch"), the id offset step, the count.
int32_t GetLanguages(QStringList &names, int32_t &idOffset);

// Lets the user choose the language again and re-applies the texts of every
// loaded window.
void ChangeLanguage();

} // namespace modVBLM_RTR
