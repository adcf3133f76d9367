#pragma once

#include "params/ConfigWindow.h"

// The generic edit dialog takes every parameter that no other configuration
// window takes.
class frmEditParameter : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmEditParameter(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;

protected:
    void SetCaptions() override;
};
