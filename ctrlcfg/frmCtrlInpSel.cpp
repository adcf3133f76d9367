/*
 * Creates frmCtrlInpSel as a named ConfigStandIn titled from the text table.
 */
#include "ctrlcfg/frmCtrlInpSel.h"

#include "services/modVBLM_RTR.h"

frmCtrlInpSel::frmCtrlInpSel(QWidget *parent) : ConfigStandIn(QStringLiteral("frmCtrlInpSel"), parent) {}

void frmCtrlInpSel::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(310));
}
