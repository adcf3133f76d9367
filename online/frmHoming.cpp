#include "online/frmHoming.h"

#include "services/modVBLM_RTR.h"

namespace {
// Actual position.
const QVector<PollObject> polled{
    {0x6064, 0},
};
}

frmHoming::frmHoming(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmHoming"), 1u << 20, polled, {1320, 1320}, parent)
{
}

void frmHoming::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(408));
}
