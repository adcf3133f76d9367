#include "ctrlcfg/frmCfgPosSet.h"

#include "shell/services/modVBLM_RTR.h"

frmCfgPosSet::frmCfgPosSet(QWidget *parent) : ConfigStandIn(QStringLiteral("frmCfgPosSet"), parent) {}

void frmCfgPosSet::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(276));
}
