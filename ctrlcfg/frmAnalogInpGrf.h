/*
 * Declares frmAnalogInpGrf, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmAnalogInpGrf : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmAnalogInpGrf(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
