#pragma once

#include "params/windows/ConfigWindow.h"

class ParamRows;
class QGroupBox;
class QPushButton;

// One output of the drive: the analog output, the relay or an output of the
// extension board, with the function that drives it and its value. OK or
// Apply writes both; the value goes as typed, its limits are the drive's
// business.
class frmListAndVal : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmListAndVal(QWidget *parent = nullptr);

    // Either parameter of an output opens it; -1 or any other object offers
    // the five outputs to choose from.
    bool DoConfig(int32_t &iCfgObj) override;
    void cmdOK_Click();

    // fraList(0) and cmbFunction(0) the function; txtValue(0),
    // lblParamName(0) and lblUnit(0) the value.
    ParamRows *rows = nullptr;
    QGroupBox *fraVal = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;

private:
    bool Apply();
};
