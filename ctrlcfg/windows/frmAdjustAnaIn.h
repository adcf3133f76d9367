#pragma once

#include "online/ParamFollower.h"
#include "services/windows/ChildWindow.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class WritePasses;

// "Adjust Analog Input": the drive's ADC adjustment values P306 (0 V) and
// P307 (10 V) as raw integers, read and written in the drive's service mode.
// Every sequence leaves the service mode again on every way out, unless the
// program's maintenance mode is on; closing the dialog leaves it once more.
// Actions > Cancel ends Set Values at once, as it ends an Apply.
// Not a configuration window: Options > Adjust Analog Input loads it hidden
// and shows it only when GetValues has read both values. A box the dialog
// filled follows what the program reads of its parameter afterwards (a list
// read, the Read/Write window's write); what the user typed, and the values
// Initial Values or Default Values put back, stay, also when the value is
// lost, until Set Values sent them; a value the drive refused, or one a
// Cancel or the user's command kept from going out, stays so still.
class frmAdjustAnaIn : public ChildWindow, public ParamFollower {
    Q_OBJECT
public:
    explicit frmAdjustAnaIn(QWidget *parent = nullptr);

    // Enters the service mode, reads both values into the boxes and leaves
    // the service mode; true only when both were read. Each failure is told
    // in one message; a value the drive answered without data bytes is not
    // read, and its box shows so. False at once while another sequence of
    // the dialog runs.
    bool GetValues();

    void FollowParamValue(int16_t object) override;

    QLineEdit *txtAdc0V;
    QLineEdit *txtAdc10V;
    QVector<QLabel *> lblLabel;
    QPushButton *cmdInitial;
    QPushButton *cmdDefault;
    QPushButton *cmdSetValues;
    QPushButton *cmdCancel;

protected:
    void Form_Load() override;
    void SetCaptions() override;
    // Leaves the service mode (a failure asks the user to restart the
    // drive) and closes. Refused while a sequence talks to the drive, and
    // silent at program exit, when the link is already closed.
    void closeEvent(QCloseEvent *event) override;

private:
    // One value Set Values writes: its object, its box, the box's text when
    // Set Values began, the value of that text (none: not written) and the
    // failure to tell.
    struct AdcWrite {
        int16_t object;
        QLineEdit *box;
        int32_t failure;
        QString shown = {};
        std::optional<int16_t> value = {};
    };

    void SetValues();
    // Writes one value of passes; tells a failure, unless a Cancel ended
    // passes, and leaves a value the drive may have taken without a word not
    // read.
    void WriteValue(const AdcWrite &write, const WritePasses &passes);
    void cmdInitial_Click();
    void cmdDefault_Click();

    // The values GetValues read last; none where the drive answered without
    // data bytes.
    std::optional<int32_t> m_adc0V = 0;
    std::optional<int32_t> m_adc10V = 0;
    // A sequence (or the exit write of a close) is waiting for the drive.
    bool m_busy = false;
};
