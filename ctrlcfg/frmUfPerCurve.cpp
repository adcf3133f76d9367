/*
 * Creates frmUfPerCurve as a named ConfigStandIn titled from the text table.
 */
#include "ctrlcfg/frmUfPerCurve.h"

#include "services/modVBLM_RTR.h"

frmUfPerCurve::frmUfPerCurve(QWidget *parent) : ConfigStandIn(QStringLiteral("frmUfPerCurve"), parent) {}

void frmUfPerCurve::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(326));
}
