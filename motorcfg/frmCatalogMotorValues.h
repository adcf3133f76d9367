/*
 * Declares frmCatalogMotorValues as a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmCatalogMotorValues : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmCatalogMotorValues(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
