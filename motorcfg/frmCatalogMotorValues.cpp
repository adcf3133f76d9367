#include "motorcfg/frmCatalogMotorValues.h"

#include "shell/services/modVBLM_RTR.h"

frmCatalogMotorValues::frmCatalogMotorValues(QWidget *parent) : ConfigStandIn(QStringLiteral("frmCatalogMotorValues"), parent) {}

void frmCatalogMotorValues::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(194));
}
