#pragma once

#include "params/windows/ConfigWindow.h"

#include <QVector>
#include <functional>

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
    // The fields follow what the set holds, "not read" for a value lost, as
    // they show it after the reads of DoConfig; the drive is not read again.
    void FollowParamValue(int16_t iObjIdx) override;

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
    // A field: its caption as DoConfig sets it (none: the load text stays),
    // and its value as the set holds it.
    struct Field {
        std::function<void()> caption;
        std::function<void()> value;
    };
    QVector<Field> Fields();
    void AlignCaptions();
};
