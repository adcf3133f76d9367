#pragma once

#include "params/windows/ConfigWindow.h"

class QGroupBox;
class QLabel;
class QPushButton;

// "Drive Information": the drive's serial number, software version,
// parameter set, on-time counters, highest temperature and last error, read
// from the drive (P240-P253) on every DoConfig, and the ratings of its drive
// size (the device-type record of the cached P242). It writes nothing.
class frmPwrInputType : public ConfigWindow {
    Q_OBJECT
public:
    explicit frmPwrInputType(QWidget *parent = nullptr);

    // Reads the drive and shows the window; iCfgObj is not used. False when
    // another configuration window is busy, or when the user cancelled an
    // error report; every other failure is reported and its field left out.
    bool DoConfig(int32_t &iCfgObj) override;

    QGroupBox *fraCharact;
    QGroupBox *fraDevice;
    QLabel *lblSN;
    QLabel *txtSN;
    QLabel *lblSW;
    QLabel *txtSW;
    QLabel *lblParSet;
    QLabel *txtParSet;
    QLabel *lblON;
    QLabel *txtON;
    QLabel *lblPOWON;
    QLabel *txtPOWON;
    QLabel *lblMaxTemp;
    QLabel *txtMaxTemp;
    QLabel *lblLastError;
    QLabel *txtLastError;
    QLabel *lblInput;
    QLabel *txtInput;
    QLabel *lblCurrent;
    QLabel *txtCurrent;
    QLabel *lblMaxCurrent;
    QLabel *txtMaxCurrent;
    QLabel *lblDiss;
    QLabel *txtDiss;
    QPushButton *cmdCancel;

protected:
    void Form_Load() override;
    void SetCaptions() override;

private:
    void AlignCaptions();
};
