#pragma once

#include "services/windows/ChildWindow.h"

class QLabel;
class QPushButton;

// Help > About: the program's picture, rights notice and version.
class frmAbout : public ChildWindow {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblRights = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void Form_Load() override;
    void SetCaptions() override;
};
