#pragma once

#include "comm/UserCommandWatch.h"

#include <cstdint>
#include <memory>

class clsRS232;

// One start of the motor from a remote screen: the steps before the start
// command and the start and enable controlwords themselves. A user command
// (Stop, Shut Down, Quit Error, Set Mode), the start's screen closed or the
// program's end, after the sequence began, cancel it; a step that fails ends
// it: no start or enable word goes out after either, and the engine takes
// back a step or word still queued. Each step returns False when the
// sequence must end; the user has then been told what failed, unless the
// start was cancelled. The engine counts the starts (its start epoch) and
// knows whether this one has sent a word.
class StartSequence : public modCANobjects::StartSteps {
public:
    StartSequence();
    ~StartSequence() override;
    StartSequence(const StartSequence &) = delete;
    StartSequence &operator=(const StartSequence &) = delete;

    // The start was cancelled since the sequence began, or the program is
    // ending.
    bool Cancelled() const override;
    // A write before the start, told by the communication object when it
    // fails (an unanswered write is a failed one).
    bool Write(int16_t object, int16_t subIndex, int32_t value, int16_t length) const override;
    // A read before the start, told by the communication object when it
    // fails; an answer without data bytes verifies nothing and fails too.
    bool Read(int16_t object, int16_t subIndex, int32_t &value) const override;
    Caller By() const override;
    // A pause in which events keep running.
    bool Wait(int32_t ms) const;
    // A start or enable controlword. A refusal is told. When the drive may
    // be running (it did not answer the word, so it may have carried it out,
    // or an earlier word of the sequence started it) it is stopped at once,
    // by the user's own command when one cancelled the start, else by a Stop
    // of the program's own, and the user is told that the drive may have
    // started.
    bool Send(int32_t controlword);

private:
    std::weak_ptr<clsRS232> m_comm;
    uint32_t m_begun = 0;
    UserCommandWatch m_commands;
    bool m_started = false;
};
