/*
 * Declares frmMaximums as a ConfigStandIn with its own SetCaptions.
 */
#pragma once

#include "params/ConfigStandIn.h"

class frmMaximums : public ConfigStandIn {
    Q_OBJECT
public:
    explicit frmMaximums(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
