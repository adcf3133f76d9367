#pragma once

#include "online/OnlineStandIn.h"

class frmPosing : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmPosing(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
