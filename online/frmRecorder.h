#pragma once

#include "online/OnlineStandIn.h"

class frmRecorder : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmRecorder(QWidget *parent = nullptr);
protected:
    void SetCaptions() override;
};
