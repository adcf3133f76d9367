#pragma once

#include <QString>
#include <QVariant>

// A key text and a value of the kind the table holding the record says:
// language names, recorder source names, device-dependent defaults.
class clsValKeyTag {
public:
    clsValKeyTag() = default;
    clsValKeyTag(QString key, QVariant value) : m_key(std::move(key)), m_value(std::move(value)) {}

    const QVariant &Value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    const QString &Key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }

private:
    QString m_key;
    QVariant m_value;
};
