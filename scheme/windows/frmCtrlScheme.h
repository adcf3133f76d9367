#pragma once

#include "online/LiveValues.h"
#include "online/OnlineWindow.h"
#include "scheme/CtrlSchemeModel.h"

#include <array>

class CtrlDiagramPicture;
class EncoderPicture;
class GraphPicture;
class HotSpot;
class QLabel;
class QPushButton;

// The control scheme: a block diagram of the drive's control structure for
// its control mode (P23, or in remote mode the mode of operation) and motor
// type (P105), with the drive's live values at their places on it and a
// plot of the voltage and current vectors in d/q coordinates. Clicking a
// block opens the window, parameter or menu that configures it. A mode or
// motor the drive has not given keeps the diagram shown, faded and marked
// as not read; a rated value not read leaves the plot without vectors.
class frmCtrlScheme : public OnlineWindow, public CtrlSchemeValues {
    Q_OBJECT
public:
    explicit frmCtrlScheme(QWidget *parent = nullptr);

    void setRampRef(int16_t value) override;
    void setRampOut(int16_t value) override;
    void setActSpd(std::optional<float> value) override;
    void setActPos(std::optional<int32_t> value) override;
    void setCurrent(int16_t value) override;
    void setVoltage(int16_t value) override;
    void setFreq(int16_t value) override;
    void setFlux(float value) override;
    void setUD(int16_t value) override;
    void setUQ(int16_t value) override;
    void setID(int16_t value) override;
    // Redraws the vector plot with the d/q values of the same poll cycle.
    void setIQ(int16_t value) override;
    void MonitorNotGiven(int16_t subIndex) override;
    void setControlMode(std::optional<int16_t> value) override;
    void setMotorType(std::optional<int16_t> value) override;
    void UpdateRatedValues() override;
    void SetEncoderVisible(bool visible) override;

    // The monitor's values; 0 for one not read.
    int16_t RampRef() const { return m_rampRef.value_or(0); }
    int16_t RampOut() const { return m_rampOut.value_or(0); }
    // None: not read.
    std::optional<float> ActSpd() const { return m_actSpd; }
    std::optional<int32_t> ActPos() const { return m_actPos; }
    int16_t Current() const { return m_current.value_or(0); }
    int16_t Voltage() const { return m_voltage.value_or(0); }
    int16_t Freq() const { return m_freq.value_or(0); }
    float Flux() const { return m_flux.value_or(0); }
    int16_t UD() const { return m_ud.value_or(0); }
    int16_t UQ() const { return m_uq.value_or(0); }
    int16_t ID() const { return m_id.value_or(0); }
    int16_t IQ() const { return m_iq.value_or(0); }
    // None: not read.
    std::optional<int16_t> ControlMode() const { return m_controlMode; }
    std::optional<int16_t> MotorType() const { return m_motorType; }

    // The click of hot spot index (0 to 11): a second click while the first
    // still waits (a window reading the drive) is ignored.
    void HotSpotClick(int index);
    void cmdSelectControl_Click();

protected:
    void SetCaptions() override;
    void Form_Load() override;
    void ReapplyValues() override;

private:
    void UpdateCtrlImg();
    void BringHotSpotsToFront();
    void PrepareVectorPlot();
    void DrawVectors();
    // Stores value and shows it in label by text.
    template <class T>
    bool ShowMonitor(std::optional<T> &stored, std::optional<T> value, QLabel *label, QString (*text)(T));
    void ShowIQ(std::optional<int16_t> value);
    void Open(const CtrlSchemeModel::HotSpotAction &action);

    CtrlDiagramPicture *imgCtrlDiagr;
    EncoderPicture *imgEncoder;
    std::array<HotSpot *, CtrlSchemeModel::HotSpotCount> imgHotSpot{};
    QPushButton *cmdSelectControl;
    GraphPicture *picVector;
    QLabel *lblRampRef;
    QLabel *lblRampOut;
    QLabel *lblVoltage;
    QLabel *lblCurrent;
    QLabel *lblFrq;
    QLabel *lblActSpd;
    QLabel *lblActPos;
    QLabel *lblFluxRef;
    QLabel *lblFlux;
    QLabel *lblUQ;
    QLabel *lblUD;
    QLabel *lblQ;
    QLabel *lblD;
    QLabel *lblIQ;
    QLabel *lblID;

    // What the diagram is drawn for; none: not read. Until the drive gives
    // one, the window takes the parameter set's.
    std::optional<int16_t> m_controlMode;
    std::optional<int16_t> m_motorType;
    bool m_controlModeGiven = false;
    bool m_motorTypeGiven = false;
    // The live values; none (not read) until the drive gives one. A 0 of
    // the window's own would stand as the drive's for as long as its polls
    // go unanswered, and for ever for P29, whose answers without data bytes
    // reach no window while the program holds it as not read.
    std::optional<int16_t> m_rampRef;
    std::optional<int16_t> m_rampOut;
    std::optional<float> m_actSpd;
    std::optional<int32_t> m_actPos;
    std::optional<int16_t> m_current;
    std::optional<int16_t> m_voltage;
    std::optional<int16_t> m_freq;
    std::optional<float> m_flux;
    std::optional<int16_t> m_ud;
    std::optional<int16_t> m_uq;
    std::optional<int16_t> m_id;
    std::optional<int16_t> m_iq;
    // UD, UQ, ID and IQ as the vector plot was last drawn with.
    std::array<std::optional<int16_t>, 4> m_plotted{};
    bool m_hotSpotBusy = false;
};
