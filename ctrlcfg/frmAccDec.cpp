/*
 * Creates frmAccDec as a named ConfigStandIn titled from the text table.
 */
#include "ctrlcfg/frmAccDec.h"

#include "services/modVBLM_RTR.h"

frmAccDec::frmAccDec(QWidget *parent) : ConfigStandIn(QStringLiteral("frmAccDec"), parent) {}

void frmAccDec::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(108));
}
