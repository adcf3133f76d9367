/*
 * Constructs the ConfigStandIn named frmMotorProtection, whose window title comes from text number
 * 646.
 */
#include "motorcfg/frmMotorProtection.h"

#include "services/modVBLM_RTR.h"

frmMotorProtection::frmMotorProtection(QWidget *parent) : ConfigStandIn(QStringLiteral("frmMotorProtection"), parent) {}

void frmMotorProtection::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(646));
}
