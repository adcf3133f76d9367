#pragma once

#include "platform/RuntimeError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

// The keyed collection the parameter set's tables are made of: items keep the
// order in which they were added and are found by a text key compared without
// regard to letter case, as the drive's description files expect.
template <typename T>
class KeyedCollection {
public:
    int count() const { return static_cast<int>(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool contains(const QString &key) const { return m_items.contains(key.toUpper()); }

    // A key that is there already is a run-time error: the file that gave it
    // twice is at fault, and the first item stays.
    void add(const QString &key, T item)
    {
        const QString k = key.toUpper();
        if (m_items.contains(k))
            throw RuntimeError(ErrNo::InvalidCall,
                               QStringLiteral("This key is already associated with an element of this collection"));
        m_items.insert(k, std::move(item));
        m_keys.append(key);
    }

    // A missing key is a run-time error of the caller.
    const T &item(const QString &key) const
    {
        const auto it = m_items.constFind(key.toUpper());
        if (it == m_items.constEnd())
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        return *it;
    }
    T &item(const QString &key)
    {
        const auto it = m_items.find(key.toUpper());
        if (it == m_items.end())
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        return *it;
    }

    // nullptr when the key is not there.
    const T *find(const QString &key) const
    {
        const auto it = m_items.constFind(key.toUpper());
        return it == m_items.constEnd() ? nullptr : &*it;
    }
    T *find(const QString &key)
    {
        const auto it = m_items.find(key.toUpper());
        return it == m_items.end() ? nullptr : &*it;
    }

    // The keys as they were added, in order.
    const QStringList &keys() const { return m_keys; }
    // The item at position i (0-based, in the order of adding).
    const T &at(int i) const { return m_items.find(m_keys.at(i).toUpper()).value(); }
    T &at(int i) { return m_items.find(m_keys.at(i).toUpper()).value(); }

    void clear()
    {
        m_items.clear();
        m_keys.clear();
    }

    // Walks the items in the order of adding.
    template <typename F>
    void forEach(F &&f) const
    {
        for (const QString &key : m_keys)
            f(m_items.find(key.toUpper()).value());
    }

private:
    QHash<QString, T> m_items;
    QStringList m_keys;
};
