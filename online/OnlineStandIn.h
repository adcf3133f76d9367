#pragma once

#include "online/OnlineWindow.h"

// What an online window is until its own window is built: it opens and
// closes with its poll objects and toolbar bit, and shows no values.
class OnlineStandIn : public OnlineWindow {
    Q_OBJECT
protected:
    OnlineStandIn(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                  const WindowPlacementKeys &placement, QWidget *parent = nullptr);
};
