#pragma once

#include "comm/Caller.h"

#include <cstdint>
#include <optional>

// The starts of the motor on the link, and the Stop a drive is owed.
//
// A start (StartSequence) takes an epoch; its steps and its start or enable
// words are calls of that epoch (Caller::StartStep, Caller::StartWord). A
// user's command, the start's screen closed or the program's end cancel it:
// the epoch moves on, and what the start still asks is taken back.
//
// A start cancelled after its start or enable word went out may have
// started the motor. Unless the user's own Stop, Shut Down or Quit Error
// cancelled it, the drive is then owed a Stop, and the program sends one of
// its own (modCANobjects::StopStartedDrive, Caller::OwnStop) before anything
// else. The drive is owed it until that Stop goes on the wire, or the user
// stops the drive himself. What became of the program's own Stop is kept
// for the start's message ("The drive may have started: ...").
//
// The engine owns the one instance and tells it what goes on the wire.
class MotorStarts {
public:
    // A start begins; its calls take the epoch returned.
    uint32_t Begin();
    // The start of epoch is over.
    void End(uint32_t epoch);
    // The start under way is cancelled; one that sent its word leaves a Stop
    // owed.
    void Cancel();
    // A start has begun and is neither over nor cancelled.
    bool UnderWay() const { return m_underWay; }
    // Counts the cancellations: a start whose epoch it no longer is was
    // cancelled.
    uint32_t Epoch() const { return m_epoch; }
    // A step or word of a cancelled start.
    bool Cancelled(const Caller &by) const { return by.IsStart() && by.stamp != m_epoch; }

    // A request of by goes on the wire.
    void OnWire(const Caller &by);

    // A drive a cancelled start may have started, to which no Stop has gone
    // out since.
    bool StopOwed() const { return m_stopOwed; }
    // The user stops the drive himself (Stop, Shut Down, Quit Error).
    void StoppedByUser() { m_stopOwed = false; }
    // The program's own Stop since the last start began: whether the drive
    // took it; empty while none went out.
    std::optional<bool> OwnStop() const { return m_ownStop; }
    void NoteOwnStop(bool taken) { m_ownStop = taken; }

private:
    uint32_t m_epoch = 0;
    bool m_underWay = false;
    bool m_wordOut = false;
    bool m_stopOwed = false;
    std::optional<bool> m_ownStop;
};
