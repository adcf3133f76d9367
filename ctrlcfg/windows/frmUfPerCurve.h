#pragma once

#include "ctrlcfg/UfPerCurveGraph.h"
#include "ctrlcfg/windows/GraphWindow.h"

class GraphPicture;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinButton;

// The V/f characteristic of the drive's V/f operation: the voltage P60, the
// corner frequency P61, the boost P62 and the dynamic boost P63 (both in
// percent of P60), in text boxes and on the characteristic whose boosts and
// corner are handles. The voltage has no handle; the graph shows it as a
// label. Nothing reaches the drive before Apply or OK.
class frmUfPerCurve : public GraphWindow, private GraphView {
    Q_OBJECT
public:
    explicit frmUfPerCurve(QWidget *parent = nullptr);

    // Any object opens the characteristic; iCfgObj only chooses the box with
    // the focus.
    bool DoConfig(int32_t &iCfgObj) override;

    const UfPerCurveGraph &Graph() const { return m_graph; }

    GraphPicture *pic1 = nullptr;
    QLabel *lblBoost = nullptr;
    QLabel *lblDynBoost = nullptr;
    QLabel *lblFrequency = nullptr;
    QLabel *lblVoltage = nullptr;
    QLabel *lblRange = nullptr;
    QLineEdit *txtBoost = nullptr;
    QLineEdit *txtDynBoost = nullptr;
    QLineEdit *txtFrequ = nullptr;
    QLineEdit *txtVoltage = nullptr;
    QLineEdit *txtScale = nullptr;
    SpinButton *spnBoost = nullptr;
    SpinButton *spnDynBoost = nullptr;
    SpinButton *spnFrequ = nullptr;
    SpinButton *spnVoltage = nullptr;
    SpinButton *spnScale = nullptr;
    // "%", "%", "Hz", "V", "Hz" beside the five boxes.
    QLabel *lblUnit[5] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

protected:
    void SetCaptions() override;

private:
    bool Apply() override;

    // GraphView
    void ScaleChanged() override;
    void DrawBackground() override;
    void DrawCurve() override;
    void ShowQuantity(int q) override;
    void ClipQuantity(int q, float &value) override;
    void SetPointer(int shape) override;

    QLineEdit *boxOf(int q) const;
    // One boost curve from (0, 0) over its handle to the corner.
    void DrawBoostCurve(int handle);

    UfPerCurveGraph m_graph;
    // Until DoConfig has filled the values the graph stays empty.
    bool m_filled = false;
};
