#pragma once

#include "online/OnlineStandIn.h"

class frmStatusWord : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmStatusWord(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
