#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmExtBoard : public OnlineStandIn, public ExtBoardValues {
    Q_OBJECT
public:
    explicit frmExtBoard(QWidget *parent = nullptr);

    // The board exists only from drive software version 3100 on.
    void ShowForm() override;

    void setDigState(int16_t value) override { m_digState = value; }
    // The stand-in shows no function texts.
    void UpdateDigParams() override {}
    int16_t DigState() const { return m_digState; }

protected:
    void SetCaptions() override;

private:
    int16_t m_digState = 0;
};
