#pragma once

#include "params/windows/ConfigWindow.h"

#include <QVector>
#include <array>

class ParamRows;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The drive's limits: minimum, maximum and overspeed, peak current, torque
// limit and maximum frequency, one row each with the parameter's
// description, value and unit. Written on OK or Apply.
class frmMaximums : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmMaximums(QWidget *parent = nullptr);

    bool DoConfig(int32_t &iCfgObj) override;

    // The parameters of the rows, top to bottom.
    static constexpr std::array<int, 6> RowParams{4, 5, 8, 3, 74, 221};

    QGroupBox *fraLimits = nullptr;
    QVector<QLabel *> lblParamName;
    QVector<QLineEdit *> txtValue;
    QVector<QLabel *> lblUnit;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;

private:
    bool Apply();
    void cmdOK_Click();

    ParamRows *m_rows = nullptr;
};
