/*
 * Constructs the ConfigStandIn named frmMotorType and sets its window title from text 620.
 */
#include "motorcfg/frmMotorType.h"

#include "services/modVBLM_RTR.h"

frmMotorType::frmMotorType(QWidget *parent) : ConfigStandIn(QStringLiteral("frmMotorType"), parent) {}

void frmMotorType::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(620));
}
