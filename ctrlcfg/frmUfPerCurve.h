/*
 * Declares frmUfPerCurve, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmUfPerCurve : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmUfPerCurve(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
