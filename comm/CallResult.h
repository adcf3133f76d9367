#pragma once

#include "platform/RuntimeError.h"

#include <cstdint>
#include <optional>

// How one blocking read or write of the engine ended. It travels with the
// call that asked: a call made while this one waited (a user's command, a
// window's read, a nested write) has its own, and nothing it does changes
// this one.
struct CallResult {
    enum class Ending {
        // The drive's own valid answer: its value, or its acknowledgement.
        Answered,
        // The drive refused it with an error answer, and no earlier attempt
        // of it may have been carried out.
        Refused,
        // It went out, and no answer surely its own settled it (none came,
        // one that may be an earlier request's came, or a refusal followed
        // an attempt that went unanswered): the drive may have carried it
        // out, and only asking the drive tells what it holds.
        Unanswered,
        // It never reached the line: refused by the engine, taken back, the
        // link stopped.
        NotSent,
    };
    Ending ending = Ending::NotSent;
    // A user's command given while it waited ended it: a write not sent, or
    // not sent again; or a command's write a newer command superseded.
    bool byCommand = false;
    // The CommAbortCode of a call that did not succeed.
    int32_t code = 0;

    // A write that moves the line (the drive's node address or baud rate)
    // is followed the moment it ends, before the next telegram: followed
    // tells that the program talks to the drive at the new node or rate now;
    // error, that the port could not be opened again there (the link
    // stopped).
    struct LineFollow {
        bool followed = false;
        std::optional<RuntimeError> error;
    };
    LineFollow line;
};
