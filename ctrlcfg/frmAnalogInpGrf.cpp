/*
 * Creates frmAnalogInpGrf as a named ConfigStandIn titled from the text table.
 */
#include "ctrlcfg/frmAnalogInpGrf.h"

#include "services/modVBLM_RTR.h"

frmAnalogInpGrf::frmAnalogInpGrf(QWidget *parent) : ConfigStandIn(QStringLiteral("frmAnalogInpGrf"), parent) {}

void frmAnalogInpGrf::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(160));
}
