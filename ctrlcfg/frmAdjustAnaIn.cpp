/*
 * Names the adjustment window and sets its title from the text table; GetValues returns false.
 */
#include "ctrlcfg/frmAdjustAnaIn.h"

#include "services/modVBLM_RTR.h"

frmAdjustAnaIn::frmAdjustAnaIn(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmAdjustAnaIn"));
}

bool frmAdjustAnaIn::GetValues()
{
    return false;
}

void frmAdjustAnaIn::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(132));
}
