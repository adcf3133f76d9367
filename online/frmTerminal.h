#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmTerminal : public OnlineStandIn, public TerminalValues {
    Q_OBJECT
public:
    explicit frmTerminal(QWidget *parent = nullptr);

    void setDigIn(int16_t value) override { m_digIn = value; }
    void setDigOut(bool value) override { m_digOut = value; }
    void setAnaIn(int16_t value) override { m_anaIn = value; }
    void setAnaOut(int16_t value) override { m_anaOut = value; }
    // The stand-in shows no function texts.
    void UpdateDigInParams(int16_t) override {}
    void UpdateDigOutParams() override {}
    void UpdateAnaInParams() override {}
    void UpdateAnaOutParams() override {}
    void UpdateDigInInversion() override {}

    int16_t DigIn() const { return m_digIn; }
    bool DigOut() const { return m_digOut; }
    int16_t AnaIn() const { return m_anaIn; }
    int16_t AnaOut() const { return m_anaOut; }

protected:
    void SetCaptions() override;

private:
    // Until the first value arrives, each getter returns zero or false.
    int16_t m_digIn = 0;
    bool m_digOut = false;
    int16_t m_anaIn = 0;
    int16_t m_anaOut = 0;
};
