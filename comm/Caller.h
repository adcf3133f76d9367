#pragma once

#include <cstdint>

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

    static constexpr Caller Passes(uint32_t number) { return {Kind::Passes, number, false}; }
    static constexpr Caller Command(uint32_t number) { return {Kind::Command, number, false}; }
    static constexpr Caller OwnStop(uint32_t number) { return {Kind::Command, number, true}; }
    static constexpr Caller StartStep(uint32_t epoch) { return {Kind::StartStep, epoch, false}; }
    static constexpr Caller StartWord(uint32_t epoch) { return {Kind::StartWord, epoch, false}; }
    static constexpr Caller Closing() { return {Kind::Closing, 0, false}; }

    bool IsStart() const { return kind == Kind::StartStep || kind == Kind::StartWord; }
};
