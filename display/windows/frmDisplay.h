#pragma once

#include "display/DisplayModel.h"
#include "online/LiveValues.h"
#include "online/OnlineWindow.h"

#include <optional>

class DisplayPanel;
class DriveFront;
class Led;
class QLabel;
class QPushButton;

// The drive display: a copy of the drive's front panel (digits, legends,
// bar graph and the LEDs "operate" and "error") with a status strip of the
// drive status, the temperature and the DC-bus voltage below it. The panel
// is drawn when the last of its eight bytes arrives and one of them changed.
class frmDisplay : public OnlineWindow, public DisplayValues {
    Q_OBJECT
public:
    explicit frmDisplay(QWidget *parent = nullptr);

    void setUdc(std::optional<int16_t> value) override;
    void setTemp(std::optional<int16_t> value) override;
    void setStatus(std::optional<int16_t> value) override;
    // An index outside 0 to 7 is a run-time error of the caller.
    void setDspByte(int16_t index, std::optional<int16_t> value) override;
    void setLedVal(std::optional<int16_t> value) override;
    // The thresholds as the program holds them, and the colours made of
    // them: at once on a shown window.
    void ReadThresholds() override;

    // None: not read.
    std::optional<int16_t> Udc() const { return m_udc; }
    std::optional<int16_t> Temp() const { return m_temp; }
    // None: not read; -1: the parameter set holds no P247.
    std::optional<int16_t> Status() const { return m_status; }
    // The byte held; one not given keeps the byte given before it.
    int16_t DspByte(int16_t index) const;
    std::optional<int16_t> LedVal() const { return m_ledVal; }

protected:
    void SetCaptions() override;
    void Form_Load() override;
    void ReapplyValues() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void RefreshDisplay();
    // text none: "not read", on the normal colour.
    static void ShowLevel(QLabel *label, const std::optional<QString> &text, DisplayModel::StatusLevel level);
    // A temperature or voltage in its unit, coloured against its thresholds.
    static void ShowMeasured(QLabel *label, std::optional<int16_t> value, const QString &unit,
                             std::optional<int16_t> lower, std::optional<int16_t> upper);
    void picDisplay_MouseDown();
    void imgOrvel_MouseDown(Qt::MouseButton button);
    void cmdSwReset_Click();

    DriveFront *imgOrvel;
    DisplayPanel *picDisplay;
    Led *ledOperate;
    Led *ledError;
    QWidget *picStatusbar;
    QLabel *lblLabel0;
    QLabel *lblStatus;
    QLabel *lblTemp;
    QLabel *lblUD;
    QPushButton *cmdSwReset;

    DisplayModel::PanelBytes m_bytes;
    // P304 and P305 (temperature), P308 and P309 (DC-bus voltage); empty
    // while the parameter set does not hold them or the drive has not given
    // them: a colour is not judged from a threshold the program does not know.
    std::optional<int16_t> m_tempWarn, m_tempTrip, m_udcLow, m_udcHigh;
    // The live values; none (not read) until the drive gives one: a 0 of the
    // window's own would stand as the drive's while its polls go unanswered.
    std::optional<int16_t> m_status;
    std::optional<int16_t> m_temp;
    std::optional<int16_t> m_udc;
    std::optional<int16_t> m_ledVal;
};
