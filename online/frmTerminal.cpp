#include "online/frmTerminal.h"

#include "services/modVBLM_RTR.h"

namespace {
// The terminal strip: digital inputs, analog input and analog output of the monitor object.
const QVector<PollObject> polled{
    {0x2407, 5},
    {0x2407, 9},
    {0x2407, 24},
};
}

frmTerminal::frmTerminal(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmTerminal"), 0x200, polled, {4215, 0, 3750}, parent)
{
}

void frmTerminal::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(920));
}
