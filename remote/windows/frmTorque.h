#pragma once

#include "online/LiveValues.h"
#include "remote/windows/RemoteScreen.h"

// Remote control in profile torque mode (mode of operation 4): the target
// torque (0x6071) read and written, the actual torque (0x6077) live; the
// torque slope (0x6087) and profile type (0x6088) shown, the drive's maximum
// torque P3 and maximum speed P5 read and written as settings. Run enables
// operation.
class frmTorque : public RemoteScreen, public TorqueValues {
    Q_OBJECT
public:
    explicit frmTorque(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setActualTorque(std::optional<int32_t> value) override;

    // Enable operation, only after the start gate.
    void cmdRun_Click();

    QPushButton *cmdRun = nullptr;
    QLabel *lblActVal = nullptr;
    QLineEdit *txtTargetTorque = nullptr;
    QPushButton *cmdReadTargetPos = nullptr;
    QPushButton *cmdWriteTargetVelo = nullptr;

protected:
    void SetCaptions() override;

private:
    QLabel *lblActValCaption = nullptr;
    QLabel *lblTargetCaption = nullptr;
};
