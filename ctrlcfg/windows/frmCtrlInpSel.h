#pragma once

#include "params/windows/ConfigWindow.h"

class ParamRows;
class QGroupBox;
class QPushButton;

// One digital input of the drive (L5 to L9) or of the extension board (E1
// to E5): its function, a second function list, two values and the three
// fixed values of the position set it starts. Only the fields the chosen
// function uses are enabled, and only those are written by OK or Apply; a
// value typed beyond its parameter's limits is cut to them when its box is
// left.
class frmCtrlInpSel : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmCtrlInpSel(QWidget *parent = nullptr);

    // Any of an input's function, second list or values opens it; -1 or any
    // other object offers the ten inputs to choose from.
    bool DoConfig(int32_t &iCfgObj) override;
    void cmdOK_Click();

    // fraList and cmbFunction 0 (the function) and 1 (the second list);
    // value rows 0 and 1 the values, 2 to 4 the fixed values.
    ParamRows *rows = nullptr;
    QGroupBox *fraFixVal = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;

private:
    void EnableFields();
    bool Apply();
};
