#pragma once

#include "services/ChildWindow.h"

// The list of the drive's display codes and their meanings.
class frmDispMsgs : public ChildWindow {
    Q_OBJECT
public:
    explicit frmDispMsgs(QWidget *parent = nullptr);

protected:
    void SetCaptions() override;
};
