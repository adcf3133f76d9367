#pragma once

#include <cstdint>

// Makes language (1 English, 2 German) the current language of the text
// lookup, as a "/L=" switch would on the command line, without the language
// dialog or the settings file.
void useLanguage(int32_t language);
