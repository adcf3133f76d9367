#include "motorcfg/OffStateQuestion.h"

#include "comm/modMain.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

namespace OffStateQuestion {

bool Passed()
{
    return modMain::IsOff()
        || Prompt::MsgBox(modVBLM_RTR::GetText(TextId::SomeParametersCanOnlyBeWritten) + QStringLiteral("\r\n")
                              + modVBLM_RTR::GetText(TextId::PleaseSTOPTheDrive),
                          Mb::OKCancel | Mb::DefaultButton2)
        == Mb::OK;
}

} // namespace OffStateQuestion
