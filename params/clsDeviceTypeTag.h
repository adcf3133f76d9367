/*
 * Holds one drive size's entry: a numeric code and seven texts, each with a getter that returns a
 * const reference and a setter that stores the given value. Nothing is checked or converted: the
 * code is zero and the texts are empty until set, and a setter simply replaces what was stored.
 */
#pragma once

#include <QString>
#include <cstdint>

// One drive size of the description file's device table; the texts stay as
// the file writes them, units included.
class clsDeviceTypeTag {
public:
    int16_t iCode() const { return m_iCode; }
    void setICode(int16_t code) { m_iCode = code; }
    const QString &sName() const { return m_sName; }
    void setSName(const QString &s) { m_sName = s; }
    const QString &sPower() const { return m_sPower; }
    void setSPower(const QString &s) { m_sPower = s; }
    const QString &sInput() const { return m_sInput; }
    void setSInput(const QString &s) { m_sInput = s; }
    const QString &sTorque() const { return m_sTorque; }
    void setSTorque(const QString &s) { m_sTorque = s; }
    const QString &sCurrent() const { return m_sCurrent; }
    void setSCurrent(const QString &s) { m_sCurrent = s; }
    const QString &sMaxCurrent() const { return m_sMaxCurrent; }
    void setSMaxCurrent(const QString &s) { m_sMaxCurrent = s; }
    const QString &sDiss() const { return m_sDiss; }
    void setSDiss(const QString &s) { m_sDiss = s; }

private:
    // An entry whose code was never set also reads zero, so zero alone does not tell the two
    // apart.
    int16_t m_iCode = 0;
    QString m_sName;
    QString m_sPower;
    QString m_sInput;
    QString m_sTorque;
    QString m_sCurrent;
    QString m_sMaxCurrent;
    QString m_sDiss;
};
