#include "motorcfg/OffStateQuestion.h"

#include "comm/modMain.h"
#include "comm/WritePasses.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

namespace OffStateQuestion {

bool Passed(const WritePasses &passes)
{
    return modMain::IsOff() || Ended(passes)
        || Prompt::MsgBox(modVBLM_RTR::GetText(TextId::SomeParametersCanOnlyBeWritten) + QStringLiteral("\r\n")
                              + modVBLM_RTR::GetText(TextId::PleaseSTOPTheDrive),
                          Mb::OKCancel | Mb::DefaultButton2)
        == Mb::OK;
}

bool Ended(const WritePasses &passes)
{
    // Passes begun without a link were never to write: the apply tells so
    // as before.
    const bool begunOnALink = passes.By().kind == Caller::Kind::Passes;
    return passes.CommandGiven() || (begunOnALink && passes.Cancelled());
}

} // namespace OffStateQuestion
