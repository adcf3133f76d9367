/*
 * Declares frmListAndVal, a ConfigStandIn with a constructor and a caption override.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmListAndVal : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmListAndVal(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
