#include "online/frmTorque.h"

#include "services/modVBLM_RTR.h"

namespace {
// Actual torque.
const QVector<PollObject> polled{
    {0x6077, 0},
};
}

frmTorque::frmTorque(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmTorque"), 0x20000, polled, {330, 330}, parent)
{
}

void frmTorque::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(938));
}
