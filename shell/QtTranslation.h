#pragma once

#include <cstdint>

// Qt's own texts (the standard buttons of the questions, the file and
// printer dialogs) in the program's language.
namespace QtTranslation {

// German (language 2) installs Qt's German translation, any other language
// removes it. A machine without Qt's translation files keeps Qt's English.
void UseLanguage(int32_t language);

} // namespace QtTranslation
