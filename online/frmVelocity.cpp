#include "online/frmVelocity.h"

#include "services/modVBLM_RTR.h"

namespace {
// Actual velocity, velocity actual value and velocity demand.
const QVector<PollObject> polled{
    {0x606C, 0},
    {0x6044, 0},
    {0x6043, 0},
};
}

frmVelocity::frmVelocity(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmVelocity"), 0x40000, polled, {660, 660}, parent)
{
}

void frmVelocity::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(980));
}
