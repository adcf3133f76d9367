#pragma once

#include "online/OnlineStandIn.h"

class frmTorque : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmTorque(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
