/*
 * Declares frmDCBrake, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmDCBrake : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmDCBrake(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
