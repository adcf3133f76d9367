#include "online/frmRw.h"

#include "shell/modVBLM_RTR.h"

namespace {
const QVector<PollObject> polled{};
}

frmRw::frmRw(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmRw"), 0, polled, {2310, 2310}, parent)
{
}

void frmRw::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(888));
}
