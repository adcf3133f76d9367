#pragma once

#include "comm/clsTelegrDataV2.h"

#include <cstdint>
#include <deque>

// The attempts that went out on the line and whose answers may still come.
//
// An attempt whose time-out has passed may still be answered: the drive was
// busy, or its answer was slow on the line. The drive answers one request at
// a time, in order, so an answer belongs to the oldest attempt it can answer
// (same object and sub-index, same kind or an error answer) or to a later
// one, and every attempt before the oldest it can answer is past answering.
// An attempt therefore counts as open until an answer arrives that it or a
// later attempt could have been given. Whom an answer is for is decided
// here, for every kind of telegram the engine sends: a blocking call's
// request, a poll, the P999 reset.
//
// Every attempt has an owner: one blocking call, one poll of a cycle, one
// reset; its resends share the owner. An answer settles the attempt on the
// wire only when every open attempt it can answer is that owner's.
class OpenAttempts {
public:
    using Owner = uint64_t;

    enum class Verdict {
        Own,       // surely the answer to the owner on the wire
        Doubtful,  // it may be the owner's, or an earlier attempt's of another owner
        Stray,     // not the owner's: an earlier attempt's, or nobody's
    };

    // A new owner for a request, a poll or a reset; never 0.
    Owner NewOwner() { return ++m_lastOwner; }

    // An attempt of owner went out.
    void Sent(Owner owner, const clsTelegrDataV2 &request);
    // A valid answer arrived while an attempt of onWire is on the wire (0
    // for none): whose it is. Attempts it settles are no longer open.
    Verdict Take(const clsTelegrDataV2 &answer, Owner onWire);
    // Nothing sent so far can still be answered where the program listens
    // now: the link restarted, or moved to another rate or node.
    void Clear() { m_open.clear(); }
    // An attempt for object and sub-index is open.
    bool IsOpen(uint16_t object, int16_t subIndex) const;

private:
    struct Attempt {
        Owner owner;
        clsTelegrDataV2 request;
    };
    static bool CanAnswer(const clsTelegrDataV2 &request, const clsTelegrDataV2 &answer);

    // A drive silent for long would leave attempts piling up: past this
    // many open ones, the oldest counts as lost. No drive answers a request
    // after so many later ones went out unanswered.
    static constexpr size_t MostOpen = 64;

    std::deque<Attempt> m_open;
    Owner m_lastOwner = 0;
};
