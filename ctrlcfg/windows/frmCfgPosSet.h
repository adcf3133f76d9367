#pragma once

#include "params/windows/ConfigWindow.h"

class ParamRows;
class QGroupBox;
class QPushButton;

// One of the drive's twenty position sets: the first three of its five
// parameters as value rows. A value typed beyond its parameter's limits is
// cut to them when its box is left; OK or Apply writes the three rows.
class frmCfgPosSet : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmCfgPosSet(QWidget *parent = nullptr);

    // Any parameter of P700 to P797 opens its set; -1 or any other object
    // offers the twenty sets to choose from.
    bool DoConfig(int32_t &iCfgObj) override;
    void cmdOK_Click();

    QGroupBox *fraFixVal = nullptr;
    // txtValue, lblParamName and lblUnit 0 to 2.
    ParamRows *rows = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;

private:
    bool Apply();
};
