#pragma once

#include "online/OnlineStandIn.h"

class frmVelocity : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmVelocity(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
