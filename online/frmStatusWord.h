#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmStatusWord : public OnlineStandIn, public StatusWordValues, public ModeOfOpValues {
    Q_OBJECT
public:
    explicit frmStatusWord(QWidget *parent = nullptr);

    // Shown only while the window is visible; nothing is stored.
    void setStatusWord(int32_t) override {}
    void setModeOfOp(int16_t value) override { m_modeOfOp = value; }
    int16_t ModeOfOp() const { return m_modeOfOp; }

protected:
    void SetCaptions() override;

private:
    int16_t m_modeOfOp = 0;
};
