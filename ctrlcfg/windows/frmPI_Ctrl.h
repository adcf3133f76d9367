#pragma once

#include "ctrlcfg/PIGraph.h"
#include "ctrlcfg/windows/GraphWindow.h"

class GraphPicture;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinButton;

// The P and the I factor of one of the drive's three PI controllers (speed
// P72/P73, current P75/P76, flux P77/P78), in two text boxes and on the
// controller's step response, whose two ends are handles. Nothing reaches
// the drive before Apply or OK.
class frmPI_Ctrl : public GraphWindow, private PIGraphView {
    Q_OBJECT
public:
    explicit frmPI_Ctrl(QWidget *parent = nullptr);

    // The controller whose P or I factor is iCfgObj; any other object lets
    // the user choose a controller.
    bool DoConfig(int32_t &iCfgObj) override;

    const PIGraph &Graph() const { return m_graph; }

    GraphPicture *pic1 = nullptr;
    QGroupBox *fraValues = nullptr;
    QLabel *lblPFactor = nullptr;
    QLabel *lblIFactor = nullptr;
    QLabel *lblPRange = nullptr;
    QLabel *lblIRange = nullptr;
    QLineEdit *txtPI[2] = {};
    QLineEdit *txtPIRange[2] = {};
    SpinButton *spnPI[2] = {};
    SpinButton *spnRange[2] = {};
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void SetCaptions() override;

private:
    // The P factor's object of the controller iCfgObj belongs to, 0 for none.
    static int32_t PairOf(int32_t iCfgObj);
    void BindPair(int32_t pObj);
    void SetGraphScale();
    bool Apply() override;

    // PIGraphView
    void ScaleChanged() override;
    void DrawBackground() override;
    void DrawCurve() override;
    void ShowQuantity(int q) override;
    void ClipQuantity(int q, float &value) override;
    void SetPointer(int shape) override;
    void ShowRange(int i) override;

    PIGraph m_graph;
    // Until DoConfig has filled the factors the graph stays empty.
    bool m_filled = false;
};
