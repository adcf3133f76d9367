#include "online/frmRecorder.h"

#include "shell/modVBLM_RTR.h"

namespace {
const QVector<PollObject> polled{};
}

frmRecorder::frmRecorder(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmRecorder"), 0x2000, polled, {1980, 1980}, parent)
{
}

void frmRecorder::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(806));
}
