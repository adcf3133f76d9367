#pragma once

#include "online/OnlineStandIn.h"

class frmExtBoard : public OnlineStandIn {
    Q_OBJECT
public:
    explicit frmExtBoard(QWidget *parent = nullptr);

    // The board exists only from drive software version 3100 on.
    void ShowForm() override;

protected:
    void SetCaptions() override;
};
