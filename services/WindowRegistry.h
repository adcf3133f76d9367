#pragma once

#include "platform/RuntimeError.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <utility>
#include <variant>

// A registry of windows keyed by window name, in a fixed order that every
// walk follows. Each entry holds how to load its window, what the
// application tells of it (Info) and the window while it is loaded; a window
// is loaded on its first use and again after it was unloaded.
template <class W, class Info = std::monostate>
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
    void Add(const QString &key, Factory factory, Info info = {})
    {
        if (find(key) != nullptr)
            throw RuntimeError(ErrNo::InvalidCall, platformErrorText(ErrNo::InvalidCall));
        m_entries.append({key, std::move(factory), std::move(info), {}});
    }

    QStringList Keys() const
    {
        QStringList keys;
        for (const Entry &entry : m_entries)
            keys.append(entry.key);
        return keys;
    }
    bool Contains(const QString &key) const { return find(key) != nullptr; }
    // What key was added with; an unknown key is a run-time error.
    const Info &InfoOf(const QString &key) const { return entryOf(key).info; }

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
        Info info;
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
    const Entry &entryOf(const QString &key) const
    {
        const Entry *entry = find(key);
        if (entry == nullptr)
            throw RuntimeError(ErrNo::SubscriptRange, platformErrorText(ErrNo::SubscriptRange));
        return *entry;
    }
    Entry &entryOf(const QString &key) { return const_cast<Entry &>(std::as_const(*this).entryOf(key)); }

    QVector<Entry> m_entries;
};
