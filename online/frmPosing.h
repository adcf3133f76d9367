#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmPosing : public OnlineStandIn, public PositionValues, public StatusWordValues {
    Q_OBJECT
public:
    explicit frmPosing(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setPosition(int32_t) override {}
    void setStatusWord(int32_t) override {}

protected:
    void SetCaptions() override;
};
