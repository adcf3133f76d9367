/*
 * Constructs the ConfigStandIn named frmBHCurve and sets its title from text 180.
 */
#include "motorcfg/frmBHCurve.h"

#include "services/modVBLM_RTR.h"

frmBHCurve::frmBHCurve(QWidget *parent) : ConfigStandIn(QStringLiteral("frmBHCurve"), parent) {}

void frmBHCurve::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(180));
}
