#pragma once

#include "services/windows/ChildWindow.h"

class QGroupBox;
class QLabel;
class QPushButton;

// Shown when no drive answered the identification: tells the user how to
// connect the drive with the program's port, node and baud rate.
class frmNoComm : public ChildWindow {
    Q_OBJECT
public:
    explicit frmNoComm(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *cmdGoOnline = nullptr;
    QPushButton *cmdOpenCommSettings = nullptr;

    void cmdGoOnline_Click();
    void cmdOpenCommSettings_Click();

protected:
    void Form_Load() override;
    void SetCaptions() override;
};
