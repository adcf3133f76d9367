#pragma once

#include "ctrlcfg/AnalogInpGraph.h"
#include "ctrlcfg/windows/GraphWindow.h"

class GraphPicture;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinButton;

// The analog input's characteristic for one of the references it can
// carry: the speed (P30 at 0 V, P31 at 10 V), the torque (P34, P35) or the
// position (P37, P38), with the input range P32 they share. The two values
// are edited in text boxes and as the ends of a straight line; the range is
// chosen from a list. Nothing reaches the drive before Apply or OK.
class frmAnalogInpGrf : public GraphWindow, private GraphView {
    Q_OBJECT
public:
    explicit frmAnalogInpGrf(QWidget *parent = nullptr);

    // The pair iCfgObj belongs to; P32, -1 and any other object let the
    // user choose the reference.
    bool DoConfig(int32_t &iCfgObj) override;

    const AnalogInpGraph &Graph() const { return m_graph; }
    // The range code of the chosen list entry, -1 while none is chosen.
    int16_t RangeCode() const { return m_rangeCode; }
    QString UnitText() const { return m_unit; }

    GraphPicture *pic1 = nullptr;
    QGroupBox *Frame3D1 = nullptr;
    QLabel *lblSpd0V = nullptr;
    QLabel *lblSpd10V = nullptr;
    QLineEdit *txtValue[2] = {};
    SpinButton *spnSpeed[2] = {};
    QLabel *lblUnit1 = nullptr;
    QLabel *lblUnit2 = nullptr;
    QGroupBox *fraAnaInRange = nullptr;
    QLabel *lblAnaInpRange = nullptr;
    QComboBox *cboAnaInpRange = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

protected:
    void SetCaptions() override;

private:
    void BindPair(int pair);
    bool Apply() override;
    void RangeClicked();
    // A number of the reference axis with the unit text.
    QString WithUnit(double value) const;

    // GraphView
    void ScaleChanged() override;
    void DrawBackground() override;
    void DrawCurve() override;
    void ShowQuantity(int q) override;
    void ClipQuantity(int q, float &value) override;
    void SetPointer(int shape) override;

    AnalogInpGraph m_graph;
    int16_t m_rangeCode = -1;
    QString m_unit;
    // While DoConfig fills the window nothing is drawn; nor before it first
    // filled it.
    bool m_loading = true;
};
