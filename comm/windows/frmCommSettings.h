#pragma once

#include "services/windows/ChildWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The serial port, baud rate and node address of the drive, and the
// reconnection with them. It opens modeless inside the main window; Apply
// hides it and keeps what was typed, OK and Cancel unload it.
class frmCommSettings : public ChildWindow {
    Q_OBJECT
public:
    explicit frmCommSettings(QWidget *parent = nullptr);

    // Options > Communication... and the no-communication dialog's button:
    // shows the one dialog, loading it from the current settings when it is
    // not loaded.
    static frmCommSettings *ShowDialog();

    // The COM ports the dialog offers.
    static constexpr int32_t FirstPort = 1;
    static constexpr int32_t LastPort = 32;

    QLabel *Label1 = nullptr;
    QLineEdit *txtPort = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cmbBaudrate = nullptr;   // index = the drive's baud code
    QLabel *Label4 = nullptr;
    QComboBox *cmbAddress = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the settings were taken and the reconnection was started.
    bool Apply();

    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSearch_Click();
};
