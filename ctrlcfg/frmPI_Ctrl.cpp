/*
 * Creates frmPI_Ctrl as a named ConfigStandIn titled from the text table.
 */
#include "ctrlcfg/frmPI_Ctrl.h"

#include "services/modVBLM_RTR.h"

frmPI_Ctrl::frmPI_Ctrl(QWidget *parent) : ConfigStandIn(QStringLiteral("frmPI_Ctrl"), parent) {}

void frmPI_Ctrl::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(700));
}
