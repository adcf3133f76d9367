/*
 * Declares frmFeedback, a ConfigStandIn that overrides only SetCaptions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmFeedback : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmFeedback(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
