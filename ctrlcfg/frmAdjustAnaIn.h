#pragma once

#include "services/ChildWindow.h"

// The analog-input adjustment of Options > Adjust Analog Input...
class frmAdjustAnaIn : public ChildWindow {
    Q_OBJECT
public:
    explicit frmAdjustAnaIn(QWidget *parent = nullptr);

    // Reads the drive's ADC adjustment values into the window; true when
    // both were read. Nothing is read yet, so the window never opens.
    bool GetValues();

protected:
    void SetCaptions() override;
};
