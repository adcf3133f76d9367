/*
 * Declares frmMotorType, a ConfigStandIn that overrides SetCaptions only.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmMotorType : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmMotorType(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
