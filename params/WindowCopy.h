#pragma once

#include <optional>

// A window's own copy of a value of the drive, where the window keeps one
// beside its controls: an option group's choice, a quantity a graph or a
// chart is drawn from. It is what the window shows and may write: the
// drive's value as the window filled it from what the program holds, or
// what the user typed or chose since; none: "not read", which writes
// nothing (the drive keeps its own).
//
// Every window follows one rule, its boxes and lists as well
// (modParamSet::FollowParamValue):
// - a value the window filled follows what the program reads afterwards,
//   so no window shows a value the program knows the drive no longer holds;
// - what the user typed or chose stays while the program reads, until the
//   drive took it from the window's write: then it is the drive's value,
//   and follows as one the window filled;
// - a value lost (none) shows "not read", the drive may hold anything now,
//   except what the user typed or chose and the window has not sent yet:
//   that is no value of the drive's, stays the user's, and the window's
//   next write sends it. Once the window's write took it (Sent), a loss is
//   that write's answer left in doubt, and shows "not read" as well. The
//   next read shows again.
// A value the program holds is passed as std::optional: none while the
// program does not know it (never read, read without data, or its write and
// read-back unanswered).
template <class T>
class WindowCopy {
public:
    // The window fills it with what the program holds; what the user typed
    // or chose before is dropped.
    void Fill(std::optional<T> held)
    {
        m_value = held;
        m_chosen = false;
        m_sent = false;
    }
    // The user typed or chose value.
    void Choose(T value)
    {
        m_value = value;
        m_chosen = true;
        m_sent = false;
    }
    // The program read (a value) or lost (none) it. True when what the
    // window shows changed.
    bool Follow(std::optional<T> held)
    {
        if (!held) {
            if (m_chosen && !m_sent)
                return false;
            const bool changed = m_value.has_value();
            Fill(std::nullopt);
            return changed;
        }
        if (m_chosen || m_value == held)
            return false;
        Fill(held);
        return true;
    }

    // The drive took written, which the window wrote from this copy: a copy
    // that holds it still is the drive's again and follows what the program
    // reads. One the user changed during the write stays the user's.
    void Taken(T written)
    {
        if (m_value == written)
            m_chosen = false;
    }
    // The window's write takes written to the drive; a copy that holds it
    // is sent until the user chooses again.
    void Sent(T written)
    {
        if (m_value == written)
            m_sent = true;
    }

    // The window's write of written is over without the drive taking it
    // (refused, or never sent): a copy that holds it is still the user's
    // and no value of the drive's, so a later loss leaves it shown and the
    // next write sends it again. One that followed a loss meanwhile (the
    // write left in doubt) shows "not read" as before.
    void NotTaken(T written)
    {
        if (m_chosen && m_value == written)
            m_sent = false;
    }

    // What the window shows and may write; none: "not read".
    std::optional<T> Value() const { return m_value; }
    bool NotRead() const { return !m_value; }
    // The user's: it does not follow what the program reads.
    bool Chosen() const { return m_chosen; }

private:
    std::optional<T> m_value;
    bool m_chosen = false;
    bool m_sent = false;
};
