#include "online/frmCtrlScheme.h"

#include "services/modVBLM_RTR.h"

namespace {
// The control scheme: ramp, speed, position and vector values.
const QVector<PollObject> polled{
    {0x2407, 5},
    {0x2407, 6},
    {0x2407, 7},
    {0x2000 + 29, 0},
    {0x2407, 12},
    {0x2407, 13},
    {0x2407, 20},
    {0x2407, 15},
    {0x2407, 16},
    {0x2407, 17},
    {0x2407, 18},
    {0x2407, 19},
    {0x6064, 0},
};
}

// No width or height is given, so the window keeps its design size.
frmCtrlScheme::frmCtrlScheme(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmCtrlScheme"), 0x100, polled, {0, 4950}, parent)
{
}

void frmCtrlScheme::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(320));
}
