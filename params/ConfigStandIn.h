#pragma once

#include "params/ConfigWindow.h"

// What a configuration window does until its own window is built: it opens
// empty when asked for no particular parameter, and leaves every parameter
// to the generic edit dialog.
class ConfigStandIn : public ConfigWindow {
    Q_OBJECT
public:
    bool DoConfig(int32_t &iCfgObj) override;

protected:
    explicit ConfigStandIn(const QString &name, QWidget *parent = nullptr);
};
