#pragma once

#include "online/OnlineStandIn.h"

class frmCtrlScheme : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmCtrlScheme(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
