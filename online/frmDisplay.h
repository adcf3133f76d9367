#pragma once

#include "online/OnlineStandIn.h"

class frmDisplay : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmDisplay(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
