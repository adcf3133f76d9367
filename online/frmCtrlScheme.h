#pragma once

#include "online/LiveValues.h"
#include "online/OnlineStandIn.h"

class frmCtrlScheme : public OnlineStandIn, public CtrlSchemeValues {
    Q_OBJECT
public:
    explicit frmCtrlScheme(QWidget *parent = nullptr);

    void setRampRef(int16_t value) override { m_rampRef = value; }
    void setRampOut(int16_t value) override { m_rampOut = value; }
    void setActSpd(float value) override { m_actSpd = value; }
    void setActPos(int32_t value) override { m_actPos = value; }
    void setCurrent(int16_t value) override { m_current = value; }
    void setVoltage(int16_t value) override { m_voltage = value; }
    void setFreq(int16_t value) override { m_freq = value; }
    void setFlux(float value) override { m_flux = value; }
    void setUD(int16_t value) override { m_ud = value; }
    void setUQ(int16_t value) override { m_uq = value; }
    void setID(int16_t value) override { m_id = value; }
    void setIQ(int16_t value) override { m_iq = value; }
    void setControlMode(int16_t value) override { m_controlMode = value; }
    void setMotorType(int16_t value) override { m_motorType = value; }
    void SetEncoderVisible(bool visible) override { m_encoderVisible = visible; }

    /* Each getter returns exactly the last value set, or the zero start value if none was set. */
    int16_t RampRef() const { return m_rampRef; }
    int16_t RampOut() const { return m_rampOut; }
    float ActSpd() const { return m_actSpd; }
    int32_t ActPos() const { return m_actPos; }
    int16_t Current() const { return m_current; }
    int16_t Voltage() const { return m_voltage; }
    int16_t Freq() const { return m_freq; }
    float Flux() const { return m_flux; }
    int16_t UD() const { return m_ud; }
    int16_t UQ() const { return m_uq; }
    int16_t ID() const { return m_id; }
    int16_t IQ() const { return m_iq; }
    int16_t ControlMode() const { return m_controlMode; }
    int16_t MotorType() const { return m_motorType; }
    bool EncoderVisible() const { return m_encoderVisible; }

protected:
    void SetCaptions() override;

private:
    int16_t m_rampRef = 0;
    int16_t m_rampOut = 0;
    float m_actSpd = 0;
    int32_t m_actPos = 0;
    int16_t m_current = 0;
    int16_t m_voltage = 0;
    int16_t m_freq = 0;
    float m_flux = 0;
    int16_t m_ud = 0;
    int16_t m_uq = 0;
    int16_t m_id = 0;
    int16_t m_iq = 0;
    int16_t m_controlMode = 0;
    int16_t m_motorType = 0;
    bool m_encoderVisible = false;
};
