/*
 * Sets up the generic edit dialog's name and minimum size; configuring only shows it and always
 * reports success.
 */
#include "params/frmEditParameter.h"

#include "shell/modVBLM_RTR.h"

frmEditParameter::frmEditParameter(QWidget *parent) : ConfigWindow(parent)
{
    setObjectName(QStringLiteral("frmEditParameter"));
    setMinimumSize(320, 200);
}

bool frmEditParameter::DoConfig(int32_t &)
{
    Show();
    return true;
}

void frmEditParameter::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(370));
}
