#pragma once

#include "comm/Caller.h"

#include <memory>

class clsRS232;

// Passes of writes (an Apply, a download, All To Default) from their start:
// the Caller their writes and read-backs take, and whether they were
// cancelled. A Cancel given to an earlier operation is not meant for these
// passes, so the abort flag is cleared as they begin; the cancel that ends
// them is their own, which an operation begun during one of their waits
// and clearing the flag for itself does not take back.
class WritePasses {
public:
    WritePasses();

    const Caller &By() const { return m_by; }
    // Actions > Cancel ended them, or the link they write to was stopped
    // (also where it has been started again since).
    bool Cancelled() const;

private:
    std::weak_ptr<clsRS232> m_comm;
    Caller m_by;
};
