#include "online/frmPosing.h"

#include "services/modVBLM_RTR.h"

namespace {
// Actual position and status word.
const QVector<PollObject> polled{
    {0x6064, 0},
    {0x6041, 0},
};
}

frmPosing::frmPosing(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmPosing"), 0x80000, polled, {990, 990}, parent)
{
}

void frmPosing::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(718));
}
