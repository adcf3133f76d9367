#pragma once

#include "tools/virtual-drive/DescriptionFile.h"
#include "tools/virtual-drive/FrameCodec.h"
#include "tools/virtual-drive/Motion.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vdrive {

// CiA 301 abort codes the drive answers with.
namespace Abort {
inline constexpr uint32_t BadCommand = 0x05040001;
inline constexpr uint32_t ReadOnly = 0x06010002;
inline constexpr uint32_t UnknownObject = 0x06020000;
inline constexpr uint32_t LengthMismatch = 0x06070010;
inline constexpr uint32_t NoSubIndex = 0x06090011;
inline constexpr uint32_t OutOfRange = 0x06090030;
inline constexpr uint32_t WrongState = 0x08000022;
}

enum class State402 {
    SwitchOnDisabled,
    ReadyToSwitchOn,
    SwitchedOn,
    OperationEnabled,
    QuickStopActive,
    FaultReactionActive,
    Fault,
};
const char *stateName(State402 state);

// A drive-profile object's entry: its size on the wire and whether a write is
// taken. Each sub-index of a record is an entry of its own.
struct ObjectDef {
    uint16_t index;
    uint8_t sub;
    int size;
    bool isSigned;
    bool writable;
    int64_t init;
};

struct DriveSettings {
    int node = 1;
    int baudCode = 2;
    int64_t resetMs = 1000;
    int64_t recordMs = 300;
    // Modes of operation the drive switches to; another known mode is
    // acknowledged but 0x6061 keeps the old one. Empty: every known mode.
    std::vector<int> modes;
    // How long a pole-position estimation takes.
    int64_t estimateMs = 1500;
};

// The drive's object dictionary and behaviour, free of any line: the caller
// hands it decoded requests and the time, and sends what it answers.
class Drive
{
public:
    Drive(const DescriptionFile &description, const DriveSettings &settings, int64_t nowMs);

    // The answer to a request for this node or a broadcast.
    Telegram handle(const Telegram &request, int64_t nowMs);
    // Moves what moves with time: motion, the recorder, the end of a reset.
    void tick(int64_t nowMs);

    struct ReadResult {
        uint32_t abort = 0;
        int64_t value = 0;
        int length = 0;
    };
    ReadResult read(uint16_t index, uint8_t sub, int64_t nowMs, bool bypassAccess = false);
    uint32_t write(uint16_t index, uint8_t sub, const Bytes &data, int64_t nowMs);

    // Console commands: the drive's own changes, bypassing the access rules.
    std::string set(uint16_t index, uint8_t sub, int64_t value);
    uint32_t keypad(int parNum, int16_t value);
    void trip(uint16_t errorCode);

    int node() const { return node_; }
    int baudCode() const { return baudCode_; }
    // A new node address or baud code takes effect only after the
    // acknowledgement of its write has left the drive at the old one.
    bool hasPendingLink() const { return pendingNode_ != node_ || pendingBaudCode_ != baudCode_; }
    void applyPendingLink();
    bool silent(int64_t nowMs) const { return nowMs < silentUntil_; }
    State402 state() const { return state_; }
    uint16_t statusWord() const;

private:
    struct Param {
        ParamInfo info;
        int16_t value = 0;
    };
    static const ObjectDef *findObject(uint16_t index, uint8_t sub);
    static bool knownIndex(uint16_t index);
    int64_t object(uint16_t index, uint8_t sub = 0) const { return objects_.at(key(index, sub)); }
    void setObject(uint16_t index, int64_t value, uint8_t sub = 0) { objects_[key(index, sub)] = value; }
    static uint32_t key(uint16_t index, uint8_t sub) { return (uint32_t{index} << 8) | sub; }
    void resetRuntime();
    void addBuiltin(int number, int16_t type, int16_t minimum, int16_t maximum, int16_t init);
    uint32_t writeParam(int number, int16_t value, int64_t nowMs);
    uint32_t writeObject(const ObjectDef &def, int64_t value);
    uint32_t controlword(uint16_t value);
    int16_t monitorValue(int sub, int64_t nowMs) const;
    int16_t driveStatus() const;
    MotionCommand motionCommand() const;
    double vlVelocityTarget() const;
    double vlRate(uint16_t index) const;
    uint32_t recorderCommand(int16_t value, int64_t nowMs);
    void finishRecording();
    void finishEstimation();
    bool maintenance() const;
    bool internalValuesOpen() const;
    bool remote() const;
    Bytes processData() const;

    DescriptionFile description_;
    DriveSettings settings_;
    std::map<int, Param> params_;
    std::map<uint32_t, int64_t> objects_; // by key(index, sub)
    std::map<int, int16_t> monitorPins_;
    int node_;
    int baudCode_;
    int pendingNode_;
    int pendingBaudCode_;
    int16_t p997_ = 0;
    uint16_t p999_ = 0xFFFF;
    int16_t parSetNo_;
    int64_t silentUntil_ = 0;
    bool resetPending_ = false;
    int64_t startMs_;
    int64_t lastTickMs_;

    State402 state_ = State402::SwitchOnDisabled;
    uint16_t lastControlword_ = 0;
    uint16_t errorCode_ = 0;
    Motion motion_;

    bool recording_ = false;
    int64_t recordEndMs_ = 0;
    std::array<int16_t, 100> samples1_{};
    std::array<int16_t, 100> samples2_{};

    bool estimating_ = false;
    int64_t estimateEndMs_ = 0;
};

}
