#pragma once

#include "online/OnlineStandIn.h"

class frmTerminal : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmTerminal(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
