#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmParamList : public OnlineStandIn, public ParamListRows {
    Q_OBJECT
public:
    explicit frmParamList(QWidget *parent = nullptr);

    // The stand-in lists no parameters.
    void UpdateListItem(int16_t) override {}

protected:
    void SetCaptions() override;
};
