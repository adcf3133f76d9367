#pragma once

#include "platform/RuntimeError.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// A registry of windows keyed by window name, in a fixed order that every
// walk follows. Each entry holds how to load its window and the window while
// it is loaded; a window is loaded on its first use and again after it was
// unloaded.
template <class W>
class WindowRegistry {
public:
    using Factory = std::function<W *()>;

    // Unloads every loaded window and forgets all entries.
    void Clear()
    {
        UnloadAll();
        m_entries.clear();
    }

    // Adds key at the end; a key already held is a run-time error.
    void Add(const QString &key, Factory factory)
    {
        if (find(key) != nullptr)
            throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
        m_entries.append({key, std::move(factory), {}});
    }

    QStringList Keys() const
    {
        QStringList keys;
        for (const Entry &entry : m_entries)
            keys.append(entry.key);
        return keys;
    }
    bool Contains(const QString &key) const { return find(key) != nullptr; }

    // The window of key, loaded (hidden) when it is not; an unknown key is a
    // run-time error.
    W *Item(const QString &key)
    {
        Entry &entry = entryOf(key);
        if (!isLoaded(entry))
            entry.window = entry.factory();
        return entry.window.data();
    }
    // The window of key while it is loaded, else nullptr.
    W *IfLoaded(const QString &key) const
    {
        const Entry *entry = find(key);
        return entry != nullptr && isLoaded(*entry) ? entry->window.data() : nullptr;
    }
    // The loaded windows in registry order.
    QVector<W *> LoadedWindows() const
    {
        QVector<W *> windows;
        for (const Entry &entry : m_entries) {
            if (isLoaded(entry))
                windows.append(entry.window.data());
        }
        return windows;
    }

    void Unload(const QString &key) { unload(entryOf(key)); }
    void LoadAll()
    {
        for (const Entry &entry : m_entries)
            Item(entry.key);
    }
    void UnloadAll()
    {
        for (Entry &entry : m_entries)
            unload(entry);
    }

private:
    struct Entry {
        QString key;
        Factory factory;
        QPointer<W> window;
    };

    // A window that was closed is gone even before its deletion has run.
    static bool isLoaded(const Entry &entry) { return !entry.window.isNull() && !entry.window->IsUnloaded(); }
    static void unload(Entry &entry)
    {
        if (isLoaded(entry))
            entry.window->Unload();
    }

    const Entry *find(const QString &key) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
                return &entry;
        }
        return nullptr;
    }
    Entry &entryOf(const QString &key)
    {
        const Entry *entry = find(key);
        if (entry == nullptr)
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        return const_cast<Entry &>(*entry);
    }

    QVector<Entry> m_entries;
};
