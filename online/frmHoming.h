#pragma once

#include "online/OnlineStandIn.h"

class frmHoming : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmHoming(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
