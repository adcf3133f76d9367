#include "online/frmDisplay.h"

#include "shell/modVBLM_RTR.h"

namespace {
// The drive display: P247 and the display bytes, LED byte and status values of the monitor object.
const QVector<PollObject> polled{
    {0x2000 + 247, 0},
    {0x2407, 1},
    {0x2407, 2},
    {0x2407, 3},
    {0x2407, 4},
    {0x2407, 5},
    {0x2407, 10},
    {0x2407, 11},
};
}

frmDisplay::frmDisplay(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmDisplay"), 0x80, polled, {0, 0}, parent)
{
}

void frmDisplay::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(350));
}
