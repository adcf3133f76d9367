#pragma once

#include "online/LiveValues.h"
#include "terminal/windows/TerminalWindow.h"

#include <QVector>

class LevelBar;
class Led;
class QLabel;
class TerminalPicture;

// The drive's terminal strip live: a lamp for each digital input L5 to L9,
// the changeover relay energized or released, bars and values of the
// analog input and output, and beside every terminal the function its
// parameter selects; small marks show the inverted inputs. A function or
// an inversion the drive has not given shows as not read, and so does a
// live value the drive answered without data bytes (the lamps and the relay
// then show none of their states) until it gives one. A click on a
// terminal, or a double click on an input's function, opens the
// configuration window of that terminal. The window is as tall as the
// strip and may be made wider, never narrower.
class frmTerminal : public TerminalWindow, public TerminalValues {
    Q_OBJECT
public:
    explicit frmTerminal(QWidget *parent = nullptr);

    void setDigIn(int16_t value) override;
    void setDigOut(bool value) override;
    void setAnaIn(int16_t value) override;
    void setAnaOut(int16_t value) override;
    void MonitorNotGiven(int16_t subIndex) override;
    // Index 1 to 5 is input L5 to L9 (P40 to P44); a higher one is ignored.
    void UpdateDigInParams(int16_t index) override;
    void UpdateDigOutParams() override;
    void UpdateAnaInParams() override;
    void UpdateAnaOutParams() override;
    void UpdateDigInInversion() override;

    // The stored values; 0 (off) for one not read.
    int16_t DigIn() const { return m_digIn.value_or(0); }
    bool DigOut() const { return m_digOut.value_or(false); }
    int16_t AnaIn() const { return m_anaIn.value_or(0); }
    // The stored raw value (10 mV), rounded.
    int16_t AnaOut() const;

protected:
    void SetCaptions() override;
    void ReapplyValues() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The stored values drawn; none: not read.
    void ShowDigIn(std::optional<int16_t> value);
    void ShowDigOut(std::optional<bool> value);
    void ShowAnaIn(std::optional<int16_t> value);
    void ShowAnaOut(std::optional<float> value);

    TerminalPicture *imgClampOrvel;
    LevelBar *pgbAnaIn;
    QLabel *lblAiValue;
    QLabel *lblAiFunction;
    QVector<Led *> ledDigIn;           // inputs 1 to 5 at [0] to [4]
    QVector<TerminalPicture *> imgInv;
    QVector<QLabel *> lblDiFunction;
    LevelBar *pgbAnaOut;
    QLabel *lblAoValue;
    QLabel *lblAoFunction;
    TerminalPicture *imgDoOn;
    TerminalPicture *imgDoOff;
    QLabel *lblDoFunction;
    QVector<QWidget *> imgHotSpot;     // 0 to 8

    int16_t iNumDigIn = TerminalModel::DigInCount;
    // P32; none while it is not read.
    std::optional<int16_t> iAnaInMode = 0;
    // The range of P32 the analog input is shown in, its unit and format:
    // the last valid one; none before one is known or while P32 is not read.
    const TerminalModel::AnaInRange *m_anaInRange = nullptr;

    // The live values; none (not read) until the drive gives one: a value of
    // the window's own would stand as the drive's while its polls go
    // unanswered.
    std::optional<bool> m_digOut;
    std::optional<int16_t> m_digIn;
    std::optional<int16_t> m_anaIn;
    std::optional<float> m_anaOut;
};
