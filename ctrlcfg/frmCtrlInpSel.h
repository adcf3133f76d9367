/*
 * Declares frmCtrlInpSel, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmCtrlInpSel : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmCtrlInpSel(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
