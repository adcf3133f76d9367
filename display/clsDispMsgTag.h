#pragma once

#include <QString>
#include <utility>

// One entry of the display-message list: a code as the drive's front panel
// shows it and what it means.
class clsDispMsgTag {
public:
    clsDispMsgTag() = default;
    clsDispMsgTag(QString key, QString descr) : m_sKey(std::move(key)), m_sDescr(std::move(descr)) {}

    const QString &sKey() const { return m_sKey; }
    void setSKey(const QString &s) { m_sKey = s; }
    const QString &sDescr() const { return m_sDescr; }
    void setSDescr(const QString &s) { m_sDescr = s; }

private:
    QString m_sKey;
    QString m_sDescr;
};
