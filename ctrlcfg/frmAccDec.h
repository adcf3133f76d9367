/*
 * Declares frmAccDec, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmAccDec : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmAccDec(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
