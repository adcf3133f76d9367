/*
 * Constructs the ConfigStandIn named frmCatalogMotorValues and takes its window title from text
 * number 194.
 */
#include "motorcfg/frmCatalogMotorValues.h"

#include "services/modVBLM_RTR.h"

frmCatalogMotorValues::frmCatalogMotorValues(QWidget *parent) : ConfigStandIn(QStringLiteral("frmCatalogMotorValues"), parent) {}

void frmCatalogMotorValues::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(194));
}
