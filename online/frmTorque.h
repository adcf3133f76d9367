#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmTorque : public OnlineStandIn, public TorqueValues {
    Q_OBJECT
public:
    explicit frmTorque(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setActualTorque(int32_t) override {}

protected:
    void SetCaptions() override;
};
