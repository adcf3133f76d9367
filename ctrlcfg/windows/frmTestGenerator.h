#pragma once

#include "ctrlcfg/TestGeneratorGraph.h"
#include "ctrlcfg/windows/GraphWindow.h"

#include <QPointF>

class GraphPicture;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinButton;

// The drive's test signal generator: its function P230 from a list, and
// the cycle duration P231, offset P232 and amplitude P233 in text boxes and
// on a square wave whose first cycle's end and three levels are handles.
// The graph shows the square wave whatever function is chosen. Nothing
// reaches the drive before Apply or OK.
class frmTestGenerator : public GraphWindow, private GraphView {
    Q_OBJECT
public:
    explicit frmTestGenerator(QWidget *parent = nullptr);

    // Any object opens the generator; iCfgObj only chooses the control with
    // the focus.
    bool DoConfig(int32_t &iCfgObj) override;

    const TestGeneratorGraph &Graph() const { return m_graph; }

    GraphPicture *pic1 = nullptr;
    QGroupBox *fraOutput = nullptr;
    QComboBox *cmbFunction = nullptr;
    QGroupBox *fraSignal = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *lblOffset = nullptr;
    QLabel *lblAmplitude = nullptr;
    QLineEdit *txtTime = nullptr;
    QLineEdit *txtOffset = nullptr;
    QLineEdit *txtAmplitude = nullptr;
    SpinButton *spnTime = nullptr;
    SpinButton *spnOffset = nullptr;
    SpinButton *spnAmplitude = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtScale = nullptr;
    SpinButton *spnScale = nullptr;
    // "sec", "%", "%", "sec" beside the cycle, offset, amplitude and scale.
    QLabel *lblUnit[4] = {};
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
    // The point of a handle's marker.
    QPointF HandlePoint(int handle) const;
    // The square wave, or the band of cycles too short to tell apart.
    void DrawWave();

    TestGeneratorGraph m_graph;
    // Until DoConfig has filled the values the graph stays empty.
    bool m_filled = false;
};
