/*
 * Declares frmCfgPosSet, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmCfgPosSet : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmCfgPosSet(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
