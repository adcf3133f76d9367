#pragma once

#include "ctrlcfg/AccDecGraph.h"
#include "ctrlcfg/windows/GraphWindow.h"

class GraphPicture;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinButton;

// The acceleration and deceleration ramps of the drive, either set at a
// time: the velocity ramps (acceleration time P1 with its reference speed
// P6, deceleration time P2 with P7, S-ramp time P90) or the positioning
// ramps (P603, P604). Both ramps are shown as times for a reference speed
// the user chooses, in text boxes and on a trapezoid whose two corners are
// handles. Nothing reaches the drive before Apply or OK.
class frmAccDec : public GraphWindow, private GraphView {
    Q_OBJECT
public:
    explicit frmAccDec(QWidget *parent = nullptr);

    // The ramp set of iCfgObj (P1, P2, P6, P7, P90: velocity; P603, P604:
    // positioning); any other object lets the user choose one.
    bool DoConfig(int32_t &iCfgObj) override;

    const AccDecGraph &Graph() const { return m_graph; }

    GraphPicture *pic1 = nullptr;
    QLabel *lblAcceleration = nullptr;
    QLabel *lblDeceleration = nullptr;
    QLabel *lblSRamp = nullptr;
    QLabel *lblRefSpeed = nullptr;
    QLabel *lblTimeScale = nullptr;
    QLineEdit *txtTime[2] = {};
    QLineEdit *txtSRamp = nullptr;
    QLineEdit *txtRefSpeed = nullptr;
    QLineEdit *txtScale = nullptr;
    SpinButton *spnTime[2] = {};
    SpinButton *spnSRamp = nullptr;
    SpinButton *spnRefSpeed = nullptr;
    SpinButton *spnScale = nullptr;
    QLabel *lblUnit[5] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

protected:
    void SetCaptions() override;

private:
    // The ramp set iCfgObj belongs to, -1 for none.
    static int RampKindOf(int32_t iCfgObj);
    void BindRampSet(int16_t kind);
    // The parameters time q of the bound ramp set is made of: the ramp
    // parameter, then for velocity ramps its reference speed.
    const QVector<int16_t> &RampObjects(int q) const;
    void ReadTimes();
    // Time q for the reference speed refSpeed from the ramp parameter and,
    // for velocity ramps, its reference speed.
    float TimeFromSet(int q, int32_t refSpeed) const;
    // Time q as the set holds it, for the reference speed the window shows.
    float ValueFromSet(int q) const override;
    bool Apply() override;

    // The reference-speed box's rules.
    void CommitRefSpeed();
    void StepRefSpeed(bool up);

    // GraphView
    void ScaleChanged() override;
    void DrawBackground() override;
    void DrawCurve() override;
    void ShowQuantity(int q) override;
    void ClipQuantity(int q, float &value) override;
    void SetPointer(int shape) override;

    AccDecGraph m_graph;
    // While DoConfig fills the window nothing is drawn; nor before it
    // first filled it.
    bool m_loading = true;
};
