#include "online/frmExtBoard.h"

#include "services/globals.h"
#include "services/modVBLM_RTR.h"

namespace {
// The extension board's inputs and outputs.
const QVector<PollObject> polled{
    {0x2407, 26},
};
}

frmExtBoard::frmExtBoard(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmExtBoard"), 0x400, polled, {7995, 1200, 3750, 5000}, parent)
{
}

void frmExtBoard::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(388));
}

void frmExtBoard::ShowForm()
{
    // Below 3100, nothing is polled or shown and no bit is set.
    if (gSwVersion < 3100)
        return;
    OnlineStandIn::ShowForm();
}
