/*
 * Declares frmPI_Ctrl, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmPI_Ctrl : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmPI_Ctrl(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
