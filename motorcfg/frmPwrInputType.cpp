/*
 * Constructs the ConfigStandIn named frmPwrInputType; its window title is text number 562.
 */
#include "motorcfg/frmPwrInputType.h"

#include "services/modVBLM_RTR.h"

frmPwrInputType::frmPwrInputType(QWidget *parent) : ConfigStandIn(QStringLiteral("frmPwrInputType"), parent) {}

void frmPwrInputType::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(562));
}
