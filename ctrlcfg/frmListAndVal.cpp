#include "ctrlcfg/frmListAndVal.h"

#include "services/modVBLM_RTR.h"

frmListAndVal::frmListAndVal(QWidget *parent) : ConfigStandIn(QStringLiteral("frmListAndVal"), parent) {}

void frmListAndVal::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(454));
}
