#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmHoming : public OnlineStandIn, public PositionValues {
    Q_OBJECT
public:
    explicit frmHoming(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setPosition(int32_t) override {}

protected:
    void SetCaptions() override;
};
