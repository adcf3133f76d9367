#pragma once

#include "ctrlcfg/DCBrakeGraph.h"
#include "ctrlcfg/windows/GraphWindow.h"

class GraphPicture;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinButton;

// The DC brake: the current pulse the drive feeds the motor when it brakes
// with direct current, its amplitude P81 and its duration P80, in text boxes
// and as a rectangle whose top and falling edge are handles. Nothing reaches
// the drive before Apply or OK.
class frmDCBrake : public GraphWindow, private GraphView {
    Q_OBJECT
public:
    explicit frmDCBrake(QWidget *parent = nullptr);

    // Any object opens the pulse; iCfgObj only chooses the box with the
    // focus.
    bool DoConfig(int32_t &iCfgObj) override;

    const DCBrakeGraph &Graph() const { return m_graph; }

    GraphPicture *pic1 = nullptr;
    QGroupBox *fraDCBrake = nullptr;
    QLabel *lblAmplitude = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *lblTimeScale = nullptr;
    QLineEdit *txtAmplitude = nullptr;
    QLineEdit *txtTime = nullptr;
    // Bound to the duration's parameter for its number format only.
    QLineEdit *txtScale = nullptr;
    SpinButton *spnAmplitude = nullptr;
    SpinButton *spnTime = nullptr;
    SpinButton *spnScale = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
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

    DCBrakeGraph m_graph;
    // Until DoConfig has filled the values the graph stays empty.
    bool m_filled = false;
};
