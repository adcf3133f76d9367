#include "motorcfg/frmMaximums.h"

#include "services/modVBLM_RTR.h"

frmMaximums::frmMaximums(QWidget *parent) : ConfigStandIn(QStringLiteral("frmMaximums"), parent) {}

void frmMaximums::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(618));
}
