#include "online/frmParamList.h"

#include "shell/modVBLM_RTR.h"

namespace {
const QVector<PollObject> polled{};
}

frmParamList::frmParamList(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmParamList"), 0x800, polled, {7995, 0, 5025, 4920}, parent)
{
}

void frmParamList::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(676));
}
