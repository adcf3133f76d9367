#pragma once

#include <QString>
#include <cstdint>

// One parameter group of the parameter list and the printout: the parameters
// iStart to iEnd under the title sTitle.
class clsPrintTitleTag {
public:
    const QString &sTitle() const { return m_sTitle; }
    void setSTitle(const QString &title) { m_sTitle = title; }
    int16_t iStart() const { return m_iStart; }
    void setIStart(int16_t start) { m_iStart = start; }
    int16_t iEnd() const { return m_iEnd; }
    void setIEnd(int16_t end) { m_iEnd = end; }
    int16_t iTitleNo() const { return m_iTitleNo; }
    void setITitleNo(int16_t titleNo) { m_iTitleNo = titleNo; }

private:
    QString m_sTitle;
    int16_t m_iStart = 0;
    int16_t m_iEnd = 0;
    int16_t m_iTitleNo = 0;
};
