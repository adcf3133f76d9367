/*
 * Creates frmTestGenerator as a named ConfigStandIn whose caption comes from the text table.
 */
#include "ctrlcfg/frmTestGenerator.h"

#include "services/modVBLM_RTR.h"

frmTestGenerator::frmTestGenerator(QWidget *parent) : ConfigStandIn(QStringLiteral("frmTestGenerator"), parent) {}

void frmTestGenerator::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(922));
}
