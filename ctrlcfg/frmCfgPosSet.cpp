/*
 * Creates frmCfgPosSet as a named ConfigStandIn titled from the text table.
 */
#include "ctrlcfg/frmCfgPosSet.h"

#include "services/modVBLM_RTR.h"

frmCfgPosSet::frmCfgPosSet(QWidget *parent) : ConfigStandIn(QStringLiteral("frmCfgPosSet"), parent) {}

void frmCfgPosSet::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(276));
}
