/*
 * Declares frmBHCurve as a ConfigStandIn that supplies its own captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmBHCurve : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmBHCurve(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
