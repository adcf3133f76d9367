#pragma once

#include "online/LiveValues.h"
#include "remote/windows/RemoteScreen.h"

// Remote control in homing mode (mode of operation 6): the homing method
// (0x6098, one byte) read and written, the actual position (0x6064) live,
// the homing speeds (0x6099), acceleration (0x609A) and home offset (0x607C)
// as settings, and Start Homing.
class frmHoming : public RemoteScreen, public PositionValues {
    Q_OBJECT
public:
    explicit frmHoming(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setPosition(std::optional<int32_t> value) override;

    // After the start gate: the controlword with the homing operation start
    // (bit 4), which stays on the drive until another command replaces it.
    // The drive starts a run on the bit's rising edge, so a start still
    // standing from the last run is taken back first.
    void cmdStartHoming_Click();

    QPushButton *cmdStartHoming = nullptr;
    QLabel *lblActPos = nullptr;
    QLineEdit *txtMethod = nullptr;
    QPushButton *cmdReadMethod = nullptr;
    QPushButton *cmdWriteMethod = nullptr;

protected:
    void SetCaptions() override;

private:
    QLabel *lblActPosCaption = nullptr;
    QLabel *lblMethodCaption = nullptr;
};
