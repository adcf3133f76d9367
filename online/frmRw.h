#pragma once

#include "online/OnlineStandIn.h"

class frmRw : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmRw(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
