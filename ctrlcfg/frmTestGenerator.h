/*
 * Declares frmTestGenerator, a ConfigStandIn whose only override sets its captions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmTestGenerator : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmTestGenerator(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
