#pragma once

#include <QString>
#include <cstdint>

// An inscription of the description file. The drive's files carry them; the
// program reads them along but shows them nowhere.
class clsInscriptTag {
public:
    const QString &sLabel() const { return m_sLabel; }
    void setSLabel(const QString &s) { m_sLabel = s; }
    const QString &sOnText() const { return m_sOnText; }
    void setSOnText(const QString &s) { m_sOnText = s; }
    const QString &sOffText() const { return m_sOffText; }
    void setSOffText(const QString &s) { m_sOffText = s; }
    int16_t iFlags() const { return m_iFlags; }
    void setIFlags(int16_t flags) { m_iFlags = flags; }
    int16_t iSetNo() const { return m_iSetNo; }
    void setISetNo(int16_t setNo) { m_iSetNo = setNo; }

private:
    QString m_sLabel;
    QString m_sOnText;
    QString m_sOffText;
    int16_t m_iFlags = 0;
    int16_t m_iSetNo = 0;
};
