#include "online/frmStatusWord.h"

#include "services/modVBLM_RTR.h"

namespace {
const QVector<PollObject> polled{};
}

frmStatusWord::frmStatusWord(QWidget *parent)
    : OnlineStandIn(QStringLiteral("frmStatusWord"), 1u << 22, polled, {1650, 1650}, parent)
{
}

void frmStatusWord::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(916));
}
