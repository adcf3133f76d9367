/*
 * Creates frmDCBrake as a named ConfigStandIn titled from the text table.
 */
#include "ctrlcfg/frmDCBrake.h"

#include "services/modVBLM_RTR.h"

frmDCBrake::frmDCBrake(QWidget *parent) : ConfigStandIn(QStringLiteral("frmDCBrake"), parent) {}

void frmDCBrake::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(340));
}
