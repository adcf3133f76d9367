#pragma once

#include "online/OnlineStandIn.h"

class frmParamList : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmParamList(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
