#include "online/frmDispMsgs.h"

#include "services/modVBLM_RTR.h"

frmDispMsgs::frmDispMsgs(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmDispMsgs"));
    setMinimumSize(320, 200);
}

void frmDispMsgs::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(358));
}
