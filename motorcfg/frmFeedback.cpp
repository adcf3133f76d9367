/*
 * Constructs the ConfigStandIn named frmFeedback and sets its title from text number 392.
 */
#include "motorcfg/frmFeedback.h"

#include "services/modVBLM_RTR.h"

frmFeedback::frmFeedback(QWidget *parent) : ConfigStandIn(QStringLiteral("frmFeedback"), parent) {}

void frmFeedback::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(392));
}
