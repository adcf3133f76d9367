/*
 * Switches the text lookup's language as the command line would.
 */
#include "TestLanguage.h"

#include "services/globals.h"
#include "services/modVBLM_RTR.h"

void useLanguage(int32_t language)
{
    // Any value other than 2 selects English.
    modVBLM_RTR::SetCommandLine(language == 2 ? QStringLiteral("/L=Deutsch") : QStringLiteral("/L=English"));
    gLanguage = 0;
    modVBLM_RTR::GetText(TextId::ErrorReportHead);
}
