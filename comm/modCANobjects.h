#pragma once

#include "comm/Caller.h"
#include "comm/clsObjTag.h"
#include "platform/KeyedCollection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The program's copy of the drive-profile objects that describe the
// drive's state, keyed by modCANobjects::ObjKey; made once at start-up by
// InitCANObjects and kept current by the value router.
using CANObjectCollection = KeyedCollection<clsObjTag>;
extern CANObjectCollection gCANObjects;

// The CiA 402 drive profile over the communication object: the object
// cache, the controlword commands, remote mode and the mode of operation.
namespace modCANobjects {

// Controlword values, with the transitions of the drive's state machine
// they command: shutdown (2, 6, 8) to ready to switch on; switch on (3, 5)
// to switched on; enable operation (4) to operation enabled; disable
// voltage (7, 9, 10, 12) to switch on disabled; quick stop (11, or 7 and
// 10 where the drive is not yet in operation); a rising fault-reset bit
// (15) out of fault.
namespace Controlword {
inline constexpr int32_t DisableVoltage = 0x00;
inline constexpr int32_t QuickStop = 0x02;
inline constexpr int32_t Shutdown = 0x06;
inline constexpr int32_t SwitchOn = 0x07;
inline constexpr int32_t EnableOperation = 0x0F;
inline constexpr int32_t FaultReset = 0x80;
}

// The status-word bits that are all set while the drive is in operation:
// ready to switch on, switched on, operation enabled, voltage enabled and
// quick stop (set = no quick stop active). Fault and higher bits play no
// part.
inline constexpr int32_t StatusInOperationMask = 0x37;

// The remote mode of P22, in which the drive takes its commands over the
// serial link.
inline constexpr int16_t RemoteMode = 3;

// Creates gCANObjects with the status word, modes of operation and modes
// of operation display (sub-index 0 each).
void InitCANObjects();
// The link stopped: the drive found when it runs again may be another one,
// so no cached value is taken for the drive's until it is read again.
void ForgetObjects();
// The cache key: the index as a signed 16-bit decimal, ".", the sub-index.
QString ObjKey(int16_t index, int16_t subIndex = 0);
// The drive's value of a cached object (sub-index 0) as the program last
// read it; none while the program does not know it, or caches no such object.
std::optional<int32_t> KnownValue(int16_t index);
// Reads every cached object from the drive, asking whether to go on after
// a failed read; False when the user cancelled or an error was reported.
bool ErrReadObjects();

// Controlword commands; True when the drive took the write (a failure has
// been shown). by: who asks, a user's command most of all: its word is
// verified where no answer surely its own came (read back, and written again
// where the drive does not hold it).
bool SendControlword(int32_t value, const Caller &by = {});
bool CmdEnableOperation(const Caller &by = {});
bool CmdSwitchOn(const Caller &by = {});
bool CmdShutdown(const Caller &by = {});
bool CmdDisableVoltage(const Caller &by = {});
bool CmdQuickStop(const Caller &by = {});

// The commands the user gives the drive on the remote screens.
enum class Command { Stop, ShutDown, QuitError, SetMode };
// A command the user gives the drive. It begins at once
// (clsRS232::BeginCommand: it cancels a start under way, ends every write
// asked before it and goes before everything that waits for the line), and
// command runs with the Caller its calls take. Set Mode stops nothing by
// itself: a start it ends after the start's word went out is stopped first,
// by the program's own Stop. A failure of the command is told as soon as it
// has failed, whatever still waits beneath it: the callers of the calls it
// ended tell what became of them once it has returned, after it.
void UserCommand(Command kind, const std::function<void(const Caller &)> &command);
// How many user commands were given so far.
uint32_t UserCommands();
// A start under way ends before its next step, and none of its requests
// still queued goes out: its screen closed, the link stopped or the program
// ending (stopStartedDrive: a start that had sent its start or enable word
// then ends with the program's own Stop, unless the program has ended).
void CancelStarts(bool stopStartedDrive);
// The program's own Stop of a drive a start may have started, as a command
// of its own (it goes before everything else). True when the drive took it.
// A start cancelled after its word went out owes the drive a Stop
// (MotorStarts::StopOwed) until one has gone out.
bool StopStartedDrive(bool quiet);

// The drive calls of a start of the motor (StartSequence): ended by a
// cancellation of the start, and never sent after one.
class StartSteps {
public:
    virtual ~StartSteps() = default;
    virtual bool Cancelled() const = 0;
    virtual bool Write(int16_t object, int16_t subIndex, int32_t value, int16_t length) const = 0;
    virtual bool Read(int16_t object, int16_t subIndex, int32_t &value) const = 0;
    // Whom the steps' calls are asked by.
    virtual Caller By() const = 0;
};

// P22 of the parameter set is the remote mode; one the program does not
// know is not taken for it. A run-time error when no parameter set with P22
// is loaded.
bool InRemoteMode();
// The program knows P22 (read, and not left in doubt since).
bool RemoteModeKnown();
// Puts the drive into remote mode (asks first unless silent; asks to stop a
// running drive even when silent) and shuts it down. True when the drive is
// in remote mode and took the shutdown. With start, its writes are steps of
// that start, and its cancellation ends it, as does a read of the status
// word that brings none (no question to stop the drive follows it). Whether
// the drive runs is read from the drive then.
bool SetRemoteMode(bool silent = false, const StartSteps *start = nullptr, const Caller &by = {});
// Remote mode, the drive stopped, then mode written to 0x6060 and verified
// through 0x6061. Whether the drive runs is judged from the status word read
// then, not from the polled copy. True when the drive then reports mode, also
// after a refused write (not as a step of a start: a failed step ends a
// start); False when a step before failed or the mode cannot be verified. A
// newer user command (or start's cancellation) ends it with False. by: the
// command it runs for.
bool SetModeOfOp(int32_t mode, bool silent = false, const StartSteps *start = nullptr, const Caller &by = {});
// Asks the user to put the drive into remote mode and mode when the cache
// says otherwise or does not know the mode (No is the question's default),
// as steps of start; True when the drive is (now) in both and start was not
// cancelled meanwhile.
bool CheckOpMode(int32_t mode, const StartSteps &start);
QString ModeOfOpName(int32_t mode);
// The control mode (numbering of P23) that a mode of operation runs.
int32_t OpModeToCtrlMode(int32_t mode);

} // namespace modCANobjects
