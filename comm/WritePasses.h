#pragma once

#include "comm/Caller.h"
#include "comm/UserCommandWatch.h"

#include <memory>

class clsRS232;

// Passes of writes (an Apply, a download, All To Default) from the user's
// go-ahead: the Caller their writes and read-backs take, and whether they
// were cancelled or a user's command ended them. A Cancel given to an
// earlier operation is not meant for these passes, so the abort flag is
// cleared as they begin; the cancel that ends them is their own, which an
// operation begun during one of their waits and clearing the flag for
// itself does not take back. Their writes are asked as they begin: one
// still due when the user gives a command (also during a question, a read
// or the OFF test's pause before it) goes out no more.
class WritePasses {
public:
    WritePasses();

    const Caller &By() const { return m_by; }
    // Actions > Cancel ended them, or the link they write to was stopped
    // (also where it has been started again since).
    bool Cancelled() const;
    // The user gave a command (Stop, Shut Down, ...) since they began.
    bool CommandGiven() const { return m_commands.CommandGiven(); }

private:
    std::weak_ptr<clsRS232> m_comm;
    UserCommandWatch m_commands;
    Caller m_by;
};
