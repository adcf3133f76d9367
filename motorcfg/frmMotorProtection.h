/*
 * Declares frmMotorProtection, a ConfigStandIn overriding only SetCaptions for its title.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmMotorProtection : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmMotorProtection(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
