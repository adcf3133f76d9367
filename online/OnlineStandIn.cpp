/*
 * Forwards the name, toolbar bit, poll objects and placement to OnlineWindow and sets a minimum
 * size.
 */
#include "online/OnlineStandIn.h"

OnlineStandIn::OnlineStandIn(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                             const WindowPlacementKeys &placement, QWidget *parent)
    : OnlineWindow(name, mask, polled, placement, parent)
{
    setMinimumSize(250, 150);
}
