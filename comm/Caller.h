#pragma once

#include <cstdint>
#include <optional>

// Who asks the drive for a read or write, which decides how a user's command
// (Stop, Shut Down, Quit Error, Set Mode) treats the call:
// - Plain: any window, the upload. A write of it that is queued or on the
//   wire when a command is given ends there (never sent, or never sent
//   again); an interrupted read goes on after the command's request.
// - Passes: a write of the passes (an Apply, a download) numbered stamp, or
//   its read-back, treated as Plain; once Actions > Cancel ends those passes
//   it is taken back while queued and not sent again.
// - Command: a request of the user's command number stamp. The newest
//   command's requests go before everything else that waits for the line; a
//   write of a command that a newer one superseded is not sent.
// - StartStep, StartWord: a step before a start of the motor, and a start or
//   enable controlword, of the start whose epoch is stamp. Once that start is
//   cancelled they are taken back while queued and never sent again.
// - Closing: the one write that still goes out when the program ends (the
//   upload closing the drive's internal values again).
struct Caller {
    enum class Kind { Plain, Passes, Command, StartStep, StartWord, Closing };

    Kind kind = Kind::Plain;
    uint32_t stamp = 0;
    // The program's own Stop of a drive a start may have started: once it
    // is on the wire the drive is owed no Stop any more.
    bool ownStop = false;
    // The commands given (the engine's count) before the action that asks
    // began: a write of it is asked before every command given since, also
    // one given while the action waited for something else (a question, a
    // read, the OFF test's pause), and goes out no more. Unset, the write is
    // asked when it reaches the engine.
    std::optional<uint32_t> askedAt;

    static constexpr Caller Passes(uint32_t number, std::optional<uint32_t> askedAt = std::nullopt)
    {
        return {Kind::Passes, number, false, askedAt};
    }
    static constexpr Caller Command(uint32_t number) { return {Kind::Command, number, false, std::nullopt}; }
    static constexpr Caller OwnStop(uint32_t number) { return {Kind::Command, number, true, std::nullopt}; }
    static constexpr Caller StartStep(uint32_t epoch) { return {Kind::StartStep, epoch, false, std::nullopt}; }
    static constexpr Caller StartWord(uint32_t epoch) { return {Kind::StartWord, epoch, false, std::nullopt}; }
    static constexpr Caller Closing() { return {Kind::Closing, 0, false, std::nullopt}; }

    // This caller, asked no later than when commands had been given.
    constexpr Caller AskedBy(uint32_t commands) const
    {
        Caller asked = *this;
        if (!asked.askedAt)
            asked.askedAt = commands;
        return asked;
    }

    bool IsStart() const { return kind == Kind::StartStep || kind == Kind::StartWord; }
};
