/*
 * Declares frmPwrInputType as a ConfigStandIn with its own SetCaptions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmPwrInputType : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmPwrInputType(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
