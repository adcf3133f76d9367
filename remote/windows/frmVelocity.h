#pragma once

#include "online/LiveValues.h"
#include "remote/windows/RemoteScreen.h"

// Remote control in velocity mode (mode of operation 2): the target velocity
// (0x6042) read and written, the velocity demand (0x6043), the actual
// velocity (0x606C) and the control effort (0x6044) live, and the ramps and
// limits of velocity mode (0x6048, 0x6049, 0x6046) as settings. Run enables
// operation.
class frmVelocity : public RemoteScreen, public VelocityValues {
    Q_OBJECT
public:
    explicit frmVelocity(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setActualVelocity(std::optional<int32_t> value) override;
    void setVlActVelo(std::optional<int32_t> value) override;
    void setVelocityDemand(std::optional<int32_t> value) override;

    // After a bulk upload the settings and the target velocity are read from
    // the drive again; what the user typed stays.
    void UpdateForm() override;

    // Enable operation, only after the start gate.
    void cmdRun_Click();

    QPushButton *cmdRun = nullptr;
    QLabel *lblDemand = nullptr;
    QLabel *lblActVal = nullptr;
    QLabel *lblEffort = nullptr;
    QLineEdit *txtTargetVelo = nullptr;
    QPushButton *cmdReadTargetPos = nullptr;
    QPushButton *cmdWriteTargetVelo = nullptr;

protected:
    void SetCaptions() override;

private:
    QLabel *lblDemandCaption = nullptr;
    QLabel *lblActValCaption = nullptr;
    QLabel *lblEffortCaption = nullptr;
    QLabel *lblTargetCaption = nullptr;
};
