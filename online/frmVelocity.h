#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmVelocity : public OnlineStandIn, public VelocityValues {
    Q_OBJECT
public:
    explicit frmVelocity(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setActualVelocity(int32_t) override {}
    void setVlActVelo(int32_t) override {}
    void setVelocityDemand(int32_t) override {}

protected:
    void SetCaptions() override;
};
