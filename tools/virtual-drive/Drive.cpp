/*
 * Simulates a CiA 402 drive behind a serial link. handle takes one request telegram, splits its
 * data into service and process parts, applies writes through write, writeParam, writeObject and
 * controlword, and answers through read and processData. Parameters sit at 0x2000 plus their
 * number and come from the description plus built-in defaults, while profile objects follow the
 * Objects table. tick advances time: it finishes a pending reset, a fault reaction, a recording or
 * a pole estimation, steps motion_ with a command built from the objects, and writes the actual
 * values back. set and keypad change values from the drive's own side with fewer checks than the
 * link, and trip forces a fault.
 */
#include "tools/virtual-drive/Drive.h"

#include "resources/P997Values.h"
#include "tools/virtual-drive/Monitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vdrive {
namespace {

// Parameter N sits at index 0x2000 + N, so P997 is at 0x23E5, and ParamCount bounds the range to
// 0x2000-0x24FF.
constexpr uint16_t ParamBase = 0x2000;
constexpr int ParamCount = 1280;
constexpr int P22 = 22, P23 = 23, P106 = 106, P107 = 107, P108 = 108, P200 = 200, P201 = 201, P243 = 243, P247 = 247;
constexpr int P400 = 400, P401 = 401, P402 = 402, P403 = 403, P404 = 404, P405 = 405, P406 = 406, P407 = 407;
constexpr int P997 = 997, P998 = 998, P999 = 999;
constexpr int16_t RemoteMode = 3;
// P405 and P406 hold one recorded sample per sub-index, from 0 to 99.
constexpr int SamplesPerChannel = 100;

constexpr uint16_t Controlword = 0x6040, Statusword = 0x6041, ErrorCode = 0x603F;
constexpr uint16_t VlTarget = 0x6042, VlDemand = 0x6043, VlActual = 0x6044;
constexpr uint16_t ModesOfOperation = 0x6060, ModesDisplay = 0x6061;
constexpr uint16_t PositionDemand = 0x6062, PositionActual = 0x6064;
constexpr uint16_t VelocityDemand = 0x606B, VelocityActual = 0x606C;
constexpr uint16_t TargetTorque = 0x6071, TorqueDemand = 0x6074, TorqueActual = 0x6077;
constexpr uint16_t TargetPosition = 0x607A, HomeOffset = 0x607C;
constexpr uint16_t VlMinMaxAmount = 0x6046, VlAcceleration = 0x6048, VlDeceleration = 0x6049;
constexpr uint16_t ProfileVelocity = 0x6081, ProfileAcceleration = 0x6083, ProfileDeceleration = 0x6084;
constexpr uint16_t TorqueSlope = 0x6087, TorqueProfileType = 0x6088;
constexpr uint16_t HomingMethod = 0x6098, HomingSpeeds = 0x6099, HomingAcceleration = 0x609A;
constexpr uint16_t PositionControl = 0x60FB, TargetVelocity = 0x60FF;

// The drive-profile objects this drive holds, one row per sub-index. Sizes as
// CiA 402 gives them; sub-index 0 of a record is its highest sub-index
// (1 byte, read-only), except 0x60FB, whose sub-index 0 this drive has always
// kept as a 2-byte value of its own.
constexpr std::array Objects{
    ObjectDef{ErrorCode, 0, 2, false, false, 0},
    ObjectDef{Controlword, 0, 2, false, true, 0},
    ObjectDef{Statusword, 0, 2, false, false, 0},
    ObjectDef{VlTarget, 0, 2, true, true, 0},
    ObjectDef{VlDemand, 0, 2, true, false, 0},
    ObjectDef{VlActual, 0, 2, true, false, 0},
    ObjectDef{VlMinMaxAmount, 0, 1, false, false, 2},
    ObjectDef{VlMinMaxAmount, 1, 4, true, true, 0},      // min amount, rpm
    ObjectDef{VlMinMaxAmount, 2, 4, true, true, 3000},   // max amount, rpm
    ObjectDef{VlAcceleration, 0, 1, false, false, 2},
    ObjectDef{VlAcceleration, 1, 4, true, true, 1500},   // delta speed, rpm
    ObjectDef{VlAcceleration, 2, 2, false, true, 1},     // delta time, s
    ObjectDef{VlDeceleration, 0, 1, false, false, 2},
    ObjectDef{VlDeceleration, 1, 4, true, true, 1500},
    ObjectDef{VlDeceleration, 2, 2, false, true, 1},
    ObjectDef{0x605A, 0, 2, true, true, 2},
    ObjectDef{ModesOfOperation, 0, 1, true, true, 3},
    ObjectDef{ModesDisplay, 0, 1, true, false, 3},
    ObjectDef{PositionDemand, 0, 4, true, false, 0},
    ObjectDef{PositionActual, 0, 4, true, false, 0},
    ObjectDef{0x6065, 0, 4, false, true, 1000},
    ObjectDef{VelocityDemand, 0, 4, true, false, 0},
    ObjectDef{VelocityActual, 0, 4, true, false, 0},
    ObjectDef{TargetTorque, 0, 2, true, true, 0},
    ObjectDef{0x6072, 0, 2, false, true, 1000},
    ObjectDef{TorqueDemand, 0, 2, true, false, 0},
    ObjectDef{TorqueActual, 0, 2, true, false, 0},
    ObjectDef{TargetPosition, 0, 4, true, true, 0},
    ObjectDef{HomeOffset, 0, 4, true, true, 0},
    ObjectDef{ProfileVelocity, 0, 4, false, true, 2000},
    ObjectDef{ProfileAcceleration, 0, 4, false, true, 20000},
    ObjectDef{ProfileDeceleration, 0, 4, false, true, 20000},
    ObjectDef{TorqueSlope, 0, 4, false, true, 1000},     // per mille a second
    ObjectDef{TorqueProfileType, 0, 2, true, true, 0},   // 0 linear, 1 sin²
    ObjectDef{HomingMethod, 0, 1, true, true, 35},
    ObjectDef{HomingSpeeds, 0, 1, false, false, 2},
    ObjectDef{HomingSpeeds, 1, 4, true, true, 2000},     // search for the switch
    ObjectDef{HomingSpeeds, 2, 4, true, true, 500},      // search for the index
    ObjectDef{HomingAcceleration, 0, 4, true, true, 20000},
    ObjectDef{PositionControl, 0, 2, false, true, 0},
    ObjectDef{PositionControl, 1, 2, false, true, 100},  // position P-gain, %
    ObjectDef{PositionControl, 2, 2, false, true, 0},    // speed feed forward, %/100
    ObjectDef{PositionControl, 3, 4, true, true, 100},   // target-reached position window
    ObjectDef{PositionControl, 4, 2, false, true, 10},   // target-reached speed window, rpm
    ObjectDef{TargetVelocity, 0, 4, true, true, 0},
};

// A ramp given as zero or less acts at once.
constexpr double AtOnce = 1e9;
// What the estimation finds: the encoder sits this many electrical degrees
// away from the rotor's pole.
constexpr int EstimatedPoleAngle = 137;

// Modes of operation the drive takes: profile position, velocity, profile
// velocity, torque profile, homing, interpolated position.
bool knownMode(int64_t mode)
{
    return mode == 1 || mode == 2 || mode == 3 || mode == 4 || mode == 6 || mode == 7;
}

// A controlword matches a row when the word masked with mask equals value, and controlword takes
// the first match for the current state. Example: 0x0F in ready to switch on fails the 0x07 row,
// since 0x0F & 0x8F is 0x0F, and matches the next row, going straight to operation enabled.
struct Transition {
    State402 from;
    uint16_t mask;
    uint16_t value;
    State402 to;
};

// CiA 402 device control: the controlword commands per state, with the
// transition numbers of the profile. A fault reset (15) is an edge, handled apart.
constexpr std::array Transitions{
    Transition{State402::SwitchOnDisabled, 0x87, 0x06, State402::ReadyToSwitchOn}, // 2 shutdown
    Transition{State402::ReadyToSwitchOn, 0x8F, 0x07, State402::SwitchedOn},       // 3 switch on
    Transition{State402::ReadyToSwitchOn, 0x8F, 0x0F, State402::OperationEnabled}, // 3 + 4
    Transition{State402::ReadyToSwitchOn, 0x82, 0x00, State402::SwitchOnDisabled}, // 7 disable voltage
    Transition{State402::ReadyToSwitchOn, 0x86, 0x02, State402::SwitchOnDisabled}, // 7 quick stop
    Transition{State402::SwitchedOn, 0x8F, 0x0F, State402::OperationEnabled},      // 4 enable operation
    Transition{State402::SwitchedOn, 0x87, 0x06, State402::ReadyToSwitchOn},       // 6 shutdown
    Transition{State402::SwitchedOn, 0x82, 0x00, State402::SwitchOnDisabled},      // 10 disable voltage
    Transition{State402::SwitchedOn, 0x86, 0x02, State402::SwitchOnDisabled},      // 10 quick stop
    Transition{State402::OperationEnabled, 0x8F, 0x07, State402::SwitchedOn},      // 5 disable operation
    Transition{State402::OperationEnabled, 0x87, 0x06, State402::ReadyToSwitchOn}, // 8 shutdown
    Transition{State402::OperationEnabled, 0x82, 0x00, State402::SwitchOnDisabled},// 9 disable voltage
    Transition{State402::OperationEnabled, 0x86, 0x02, State402::QuickStopActive}, // 11 quick stop
    Transition{State402::QuickStopActive, 0x8F, 0x0F, State402::OperationEnabled}, // 16 enable operation
    Transition{State402::QuickStopActive, 0x82, 0x00, State402::SwitchOnDisabled}, // 12 disable voltage
};

// statusWord takes the bits of the row whose state is the current one.
struct StateBits {
    State402 state;
    uint16_t bits;
};

// Status word bits 0-6 of each state; bit 4 (voltage enabled) stands for the
// DC bus, which is charged whenever the drive may switch on.
constexpr std::array StatusBits{
    StateBits{State402::SwitchOnDisabled, 0x0040},
    StateBits{State402::ReadyToSwitchOn, 0x0031},
    StateBits{State402::SwitchedOn, 0x0033},
    StateBits{State402::OperationEnabled, 0x0037},
    StateBits{State402::QuickStopActive, 0x0017},
    StateBits{State402::FaultReactionActive, 0x001F},
    StateBits{State402::Fault, 0x0018},
};

// The bytes are joined low byte first, and a signed value with its top bit set is extended with
// ones. Example: FE FF gives -2 as signed and 65534 as unsigned; no bytes give 0.
int64_t fromLittleEndian(const Bytes &data, bool isSigned)
{
    uint64_t raw = 0;
    for (std::size_t i = 0; i < data.size(); ++i)
        raw |= static_cast<uint64_t>(data[i]) << (8 * i);
    if (isSigned && !data.empty() && (data.back() & 0x80))
        raw |= ~uint64_t{0} << (8 * data.size());
    return static_cast<int64_t>(raw);
}

// Only the low length bytes are kept: -2 with length 2 gives FE FF.
Bytes toLittleEndian(int64_t value, int length)
{
    Bytes data;
    for (int i = 0; i < length; ++i)
        data.push_back(static_cast<uint8_t>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
    return data;
}

// lround rounds halves away from zero, then the value saturates: 2.5 gives 3, and 40000 gives
// 32767.
int16_t clamp16(double value)
{
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}


}

const char *stateName(State402 state)
{
    switch (state) {
    case State402::SwitchOnDisabled: return "switch on disabled";
    case State402::ReadyToSwitchOn: return "ready to switch on";
    case State402::SwitchedOn: return "switched on";
    case State402::OperationEnabled: return "operation enabled";
    case State402::QuickStopActive: return "quick stop active";
    case State402::FaultReactionActive: return "fault reaction active";
    case State402::Fault: return "fault";
    }
    return "?";
}

// Parameters from the description start at their initValue. Built-in ones are added only where the
// description has none, so the description's type and limits win. P200 and P201 then take the node
// and baud code from the settings over any init value, and resetRuntime sets up the objects and
// the state.
Drive::Drive(const DescriptionFile &description, const DriveSettings &settings, int64_t nowMs)
    : description_(description), settings_(settings), node_(settings.node), baudCode_(settings.baudCode),
      pendingNode_(settings.node), pendingBaudCode_(settings.baudCode), parSetNo_(description.parSetNo),
      startMs_(nowMs), lastTickMs_(nowMs)
{
    for (const auto &[number, info] : description.params)
        params_[number] = Param{info, info.initValue};
    // Objects with a fixed role exist even when the description omits them.
    addBuiltin(P22, 1, 0, 3, 0);
    addBuiltin(P23, 3, 0, 5, 2);
    addBuiltin(P200, 1, 1, 127, 1);
    addBuiltin(P201, 1, 0, 4, 2);
    addBuiltin(P243, 2, 0, 32767, 3105);
    addBuiltin(P247, 2, -32768, 32767, 0);
    addBuiltin(P400, 0, 0, 2, 0);
    addBuiltin(P401, 0, 0, 0x3FF, 0);
    addBuiltin(P402, 0, -32768, 32767, 0);
    addBuiltin(P403, 0, 0, 25, 0);
    addBuiltin(P404, 0, 0, 25, 0);
    addBuiltin(P407, 0, 0, 99, 0);
    params_[P200].value = static_cast<int16_t>(node_);
    params_[P201].value = static_cast<int16_t>(baudCode_);
    resetRuntime();
}

void Drive::addBuiltin(int number, int16_t type, int16_t minimum, int16_t maximum, int16_t init)
{
    if (!params_.count(number))
        params_[number] = Param{ParamInfo{type, minimum, maximum, init}, init};
}

// Puts the run-time side back to power-on. Objects return to their table values, monitor pins and
// any estimation are dropped, P997 goes back to off and P999 to 0xFFFF, and the state becomes
// switch on disabled with no error. Motion is reset and any recording is abandoned. Parameter
// values other than P400, the link settings and the recorded samples stay. Runs from the
// constructor and from tick once a P997 reset is due.
void Drive::resetRuntime()
{
    objects_.clear();
    for (const ObjectDef &def : Objects)
        setObject(def.index, def.init, def.sub);
    monitorPins_.clear();
    p997_ = P997Values::Off;
    p999_ = 0xFFFF;
    state_ = State402::SwitchOnDisabled;
    lastControlword_ = 0;
    errorCode_ = 0;
    motion_.reset();
    recording_ = false;
    params_[P400].value = 0;
    estimating_ = false;
}

bool Drive::maintenance() const
{
    return p997_ == P997Values::Maintenance || p997_ == P997Values::Service;
}

bool Drive::internalValuesOpen() const
{
    return maintenance() || p997_ == P997Values::InternalValues;
}

bool Drive::remote() const
{
    // The constructor adds P22 when the description lacks it, so the lookup finds it.
    return params_.at(P22).value == RemoteMode;
}

const ObjectDef *Drive::findObject(uint16_t index, uint8_t sub)
{
    // A linear search over the static table; the returned pointer stays valid for the whole run.
    for (const ObjectDef &def : Objects)
        if (def.index == index && def.sub == sub)
            return &def;
    return nullptr;
}

bool Drive::knownIndex(uint16_t index)
{
    // Lets callers tell a missing sub-index of a known object from an unknown object.
    return std::any_of(Objects.begin(), Objects.end(), [index](const ObjectDef &def) { return def.index == index; });
}

uint16_t Drive::statusWord() const
{
    // Built live rather than stored. It starts from the state's bits, adds bit 9 in remote mode,
    // and in operation enabled adds bit 10 when no move or homing runs, plus the mode-dependent
    // bits 12 and 13. Example: remote, idle, mode 3 at rest gives 0x0037 | 0x0200 | 0x0400 |
    // 0x1000 = 0x1637.
    uint16_t word = 0;
    for (const StateBits &row : StatusBits)
        if (row.state == state_)
            word = row.bits;
    if (remote())
        word |= 0x0200;
    if (state_ == State402::OperationEnabled) {
        const int64_t mode = object(ModesDisplay);
        if (!motion_.moving() && !motion_.homing())
            word |= 0x0400; // target reached
        if ((mode == 1 || mode == 7) && (lastControlword_ & 0x10))
            word |= 0x1000; // set-point acknowledge
        if (mode == 3 && std::fabs(motion_.velocity()) < 0.5)
            word |= 0x1000; // speed zero
        if (mode == 6 && motion_.homed())
            word |= 0x1000; // homing attained
        if (mode == 6 && motion_.homingError())
            word |= 0x2000; // homing error
    }
    return word;
}

int16_t Drive::driveStatus() const
{
    // Status classes as the display shows them: 2xxx stopped, 3xxx running,
    // 7xxx fault.
    if (state_ == State402::Fault || state_ == State402::FaultReactionActive)
        return 7001;
    return state_ == State402::OperationEnabled ? 3000 : 2000;
}

int16_t Drive::monitorValue(int sub, int64_t nowMs) const
{
    // A value pinned through set wins. Otherwise the value is worked out from a snapshot of the
    // state, using the clamped velocity-mode target as the reference in mode 2 and the target
    // velocity in every other mode.
    const auto pin = monitorPins_.find(sub);
    if (pin != monitorPins_.end())
        return pin->second;
    MonitorState state;
    state.seconds = static_cast<double>(nowMs - startMs_) / 1000.0;
    state.running = state_ == State402::OperationEnabled;
    state.fault = state_ == State402::Fault || state_ == State402::FaultReactionActive;
    state.errorCode = errorCode_;
    state.velocity = motion_.velocity();
    state.velocityReference = object(ModesDisplay) == 2 ? vlVelocityTarget() : static_cast<double>(object(TargetVelocity));
    state.torque = motion_.torque();
    return vdrive::monitorValue(sub, state);
}

Drive::ReadResult Drive::read(uint16_t index, uint8_t sub, int64_t nowMs, bool bypassAccess)
{
    // Answers an abort code, the value and its length in bytes. bypassAccess lets handle learn an
    // object's length even where a recording or the access level would refuse the read.
    if (index == MonitorObject) {
        if (sub > MonitorLast)
            return {Abort::NoSubIndex, 0, 0};
        return {0, static_cast<uint16_t>(monitorValue(sub, nowMs)), 2};
    }
    if (index >= ParamBase && index < ParamBase + ParamCount) {
        const int number = index - ParamBase;
        // The recorder channels answer one sample per sub-index and are locked while a recording
        // runs.
        if (number == P405 || number == P406) {
            if (sub >= SamplesPerChannel)
                return {Abort::NoSubIndex, 0, 0};
            if (recording_ && !bypassAccess)
                return {Abort::WrongState, 0, 0};
            const auto &samples = number == P405 ? samples1_ : samples2_;
            return {0, static_cast<uint16_t>(samples[sub]), 2};
        }
        if (sub != 0)
            return {Abort::NoSubIndex, 0, 0};
        // Values held outside params_ are answered first, and P247 is computed on each read.
        switch (number) {
        case P997: return {0, static_cast<uint16_t>(p997_), 2};
        case P998: return {0, static_cast<uint16_t>(parSetNo_), 2};
        case P999: return {0, p999_, 2};
        case P247: return {0, static_cast<uint16_t>(driveStatus()), 2};
        default: break;
        }
        const auto it = params_.find(number);
        if (it == params_.end())
            return {Abort::UnknownObject, 0, 0};
        // Type 4 parameters can be read only while P997 opens internal values, maintenance or
        // service.
        if (it->second.info.type == 4 && !internalValuesOpen() && !bypassAccess)
            return {Abort::WrongState, 0, 0};
        return {0, static_cast<uint16_t>(it->second.value), 2};
    }
    const ObjectDef *def = findObject(index, sub);
    if (!def)
        return {knownIndex(index) ? Abort::NoSubIndex : Abort::UnknownObject, 0, 0};
    const int64_t value = index == Statusword ? statusWord() : object(index, sub);
    // The value is cut to the object's size, so -2 in a 2-byte object reads as 0xFFFE (65534).
    const uint64_t mask = def->size == 4 ? 0xFFFFFFFFu : (uint64_t{1} << (8 * def->size)) - 1;
    return {0, static_cast<int64_t>(static_cast<uint64_t>(value) & mask), def->size};
}

uint32_t Drive::write(uint16_t index, uint8_t sub, const Bytes &data, int64_t nowMs)
{
    // Checks run in the order object, sub-index, length, then value, so a wrong length is reported
    // before a bad value. Parameters take exactly 2 bytes, read as signed.
    if (index == MonitorObject)
        return sub > MonitorLast ? Abort::NoSubIndex : Abort::ReadOnly;
    if (index >= ParamBase && index < ParamBase + ParamCount) {
        const int number = index - ParamBase;
        // The special parameters are not kept in params_, so they are named here.
        const bool known = params_.count(number) || number == P997 || number == P998 || number == P999
            || number == P247 || number == P405 || number == P406;
        if (!known)
            return Abort::UnknownObject;
        if ((number == P405 || number == P406) && sub >= SamplesPerChannel)
            return Abort::NoSubIndex;
        if (number != P405 && number != P406 && sub != 0)
            return Abort::NoSubIndex;
        if (data.size() != 2)
            return Abort::LengthMismatch;
        return writeParam(number, static_cast<int16_t>(fromLittleEndian(data, true)), nowMs);
    }
    const ObjectDef *def = findObject(index, sub);
    if (!def)
        return knownIndex(index) ? Abort::NoSubIndex : Abort::UnknownObject;
    if (!def->writable)
        return Abort::ReadOnly;
    if (data.size() != static_cast<std::size_t>(def->size))
        return Abort::LengthMismatch;
    return writeObject(*def, fromLittleEndian(data, def->isSigned));
}

uint32_t Drive::writeParam(int number, int16_t value, int64_t nowMs)
{
    switch (number) {
    case P997:
        if (value == P997Values::Reset) {
            // The acknowledgement still goes out; then the drive restarts and
            // hears nothing until it is up again.
            silentUntil_ = nowMs + settings_.resetMs;
            // tick runs resetRuntime once nowMs reaches silentUntil_.
            resetPending_ = true;
            return 0;
        }
        // Other values are refused and leave P997 as it was.
        if (value != P997Values::Off && value != P997Values::Maintenance && value != P997Values::Service
            && value != P997Values::InternalValues)
            return Abort::OutOfRange;
        p997_ = value;
        return 0;
    case P999:
        // Only 0xFFFF, written as -1, is accepted; it clears the number the keypad last changed.
        if (static_cast<uint16_t>(value) != 0xFFFF)
            return Abort::OutOfRange;
        p999_ = 0xFFFF;
        return 0;
    case P998: case P243: case P247: case P405: case P406:
        return Abort::ReadOnly;
    default: break;
    }
    // write lets only known numbers through, and the special ones are handled above, so the entry
    // exists.
    Param &param = params_.at(number);
    const int16_t type = param.info.type;
    // Type 4, and type 0 in the 300s, need maintenance or service. Types outside 0, 1, 3, 4, 11
    // and 31, such as the built-in type 2 of P243, are read-only. Types 3 and 31 cannot change
    // while operation is enabled.
    const bool maintenanceOnly = type == 4 || (type == 0 && number >= 300 && number <= 399);
    if (type != 0 && type != 1 && type != 3 && type != 4 && type != 11 && type != 31)
        return Abort::ReadOnly;
    if (maintenanceOnly && !maintenance())
        return Abort::WrongState;
    if ((type == 3 || type == 31) && state_ == State402::OperationEnabled)
        return Abort::WrongState;
    // The recorder's command register takes its commands whatever limits the
    // description gives it: a file that stops at 1 would refuse the stop.
    if (number == P400)
        return recorderCommand(value, nowMs);
    if (value < param.info.minimum || value > param.info.maximum)
        return Abort::OutOfRange;
    // P200 and P201 keep their link ranges whatever the description allows.
    if ((number == P200 && (value < 1 || value > 127)) || (number == P201 && (value < 0 || value > 4)))
        return Abort::OutOfRange;
    // The recorder settings are locked during a recording.
    if (number >= P401 && number <= P407 && recording_)
        return Abort::WrongState;
    param.value = value;
    // A new node or baud code waits in the pending values until applyPendingLink, so the answer to
    // this very write still carries the old address.
    if (number == P200)
        pendingNode_ = value;
    if (number == P201)
        pendingBaudCode_ = value;
    // Writing 1 starts a pole estimation; writing 1 again during the run does not move its end.
    if (number == P108 && value == 1 && !estimating_) {
        estimating_ = true;
        estimateEndMs_ = nowMs + settings_.estimateMs;
    }
    return 0;
}

// P400: 1 starts a recording, 2 stops it with the samples taken so far, 0
// abandons it; it reads 1 while recording and 0 otherwise.
uint32_t Drive::recorderCommand(int16_t value, int64_t nowMs)
{
    switch (value) {
    case 0:
        recording_ = false;
        params_[P400].value = 0;
        return 0;
    // A start while recording keeps the running deadline.
    case 1:
        if (!recording_) {
            recording_ = true;
            recordEndMs_ = nowMs + settings_.recordMs;
            params_[P400].value = 1;
        }
        return 0;
    // A stop with nothing recording leaves the last samples as they were.
    case 2:
        if (recording_)
            finishRecording();
        return 0;
    default:
        return Abort::OutOfRange;
    }
}

uint32_t Drive::writeObject(const ObjectDef &def, int64_t value)
{
    if (def.index == Controlword)
        return controlword(static_cast<uint16_t>(value));
    // A known mode is always stored in 0x6060. The displayed mode, which the drive runs, follows
    // only when the settings list that mode or list none, and only then is running motion aborted.
    // Example: with modes {1, 3}, writing 6 sets 0x6060 to 6 and leaves 0x6061 unchanged.
    if (def.index == ModesOfOperation) {
        if (!knownMode(value))
            return Abort::OutOfRange;
        setObject(ModesOfOperation, value);
        const auto &modes = settings_.modes;
        if (modes.empty() || std::find(modes.begin(), modes.end(), value) != modes.end()) {
            setObject(ModesDisplay, value);
            motion_.abort();
        }
        return 0;
    }
    if (def.index == TorqueProfileType && value != 0 && value != 1)
        return Abort::OutOfRange;
    setObject(def.index, value, def.sub);
    return 0;
}

uint32_t Drive::controlword(uint16_t value)
{
    // The drive takes commands over the serial link only in remote mode.
    if (!remote())
        return Abort::WrongState;
    // Edges are taken against the previous word, before it is replaced.
    const bool risingFaultReset = (value & 0x80) && !(lastControlword_ & 0x80);
    const bool risingNewSetpoint = (value & 0x10) && !(lastControlword_ & 0x10);
    setObject(Controlword, value);
    lastControlword_ = value;
    // In fault, only a rising bit 7 acts: it goes to switch on disabled and clears the error.
    // Every other word is stored but otherwise ignored.
    if (state_ == State402::Fault) {
        if (risingFaultReset) {
            state_ = State402::SwitchOnDisabled;
            errorCode_ = 0;
            setObject(ErrorCode, 0);
        }
        return 0;
    }
    // A state with no matching row, such as fault reaction active, stays as it is.
    for (const Transition &row : Transitions) {
        if (row.from == state_ && (value & row.mask) == row.value) {
            state_ = row.to;
            break;
        }
    }
    // Any state but operation enabled stops a running move or homing.
    if (state_ != State402::OperationEnabled) {
        motion_.abort();
        return 0;
    }
    // A move or homing starts only on the rising edge of bit 4, so holding the bit set starts it
    // once. In modes 1 and 7, the target position goes to startMove together with bit 6 of the
    // word. In mode 6, the homing settings are gathered from their objects.
    if (risingNewSetpoint) {
        const int64_t mode = object(ModesDisplay);
        if (mode == 1 || mode == 7) {
            motion_.startMove(static_cast<double>(object(TargetPosition)), (value & 0x40) != 0);
        } else if (mode == 6) {
            HomingCommand homing;
            homing.method = static_cast<int>(object(HomingMethod));
            homing.switchSpeed = static_cast<double>(object(HomingSpeeds, 1));
            homing.indexSpeed = static_cast<double>(object(HomingSpeeds, 2));
            homing.acceleration = static_cast<double>(object(HomingAcceleration));
            homing.homeOffset = static_cast<double>(object(HomeOffset));
            motion_.startHoming(homing);
        }
    }
    return 0;
}

// Velocity mode: a target below the min amount runs at the min amount, one
// above the max amount at the max amount; zero stays zero.
double Drive::vlVelocityTarget() const
{
    const double target = static_cast<double>(object(VlTarget));
    if (target == 0)
        return 0;
    // A negative min amount counts as 0, and a max below the min is raised to it. Example: with
    // min 200 and max 3000, -100 runs at -200 and 5000 runs at 3000.
    const double low = static_cast<double>(std::max<int64_t>(0, object(VlMinMaxAmount, 1)));
    const double high = std::max(low, static_cast<double>(object(VlMinMaxAmount, 2)));
    return std::copysign(std::clamp(std::fabs(target), low, high), target);
}

// Velocity-mode ramps are a delta speed over a delta time in seconds.
double Drive::vlRate(uint16_t index) const
{
    // Example: 1500 over 1 s gives 1500 per second; a zero or negative part gives AtOnce.
    const double speed = static_cast<double>(object(index, 1));
    const double seconds = static_cast<double>(object(index, 2));
    return speed > 0 && seconds > 0 ? speed / seconds : AtOnce;
}

MotionCommand Drive::motionCommand() const
{
    // Profile ramps of zero or less act at once.
    const auto rate = [](int64_t value) { return value > 0 ? static_cast<double>(value) : AtOnce; };
    MotionCommand command;
    command.mode = static_cast<int>(object(ModesDisplay));
    command.enabled = state_ == State402::OperationEnabled;
    // Bit 8 of the controlword is halt.
    command.halt = (lastControlword_ & 0x100) != 0;
    if (command.mode == 2) {
        command.velocityTarget = vlVelocityTarget();
        command.acceleration = vlRate(VlAcceleration);
        command.deceleration = vlRate(VlDeceleration);
    } else {
        command.velocityTarget = static_cast<double>(object(TargetVelocity));
        command.acceleration = rate(object(ProfileAcceleration));
        command.deceleration = rate(object(ProfileDeceleration));
    }
    // The profile velocity is kept at 1 or more.
    command.profileVelocity = static_cast<double>(std::max<int64_t>(1, object(ProfileVelocity)));
    command.torqueTarget = static_cast<double>(object(TargetTorque));
    command.torqueSlope = static_cast<double>(object(TorqueSlope));
    command.sineSquaredTorque = object(TorqueProfileType) == 1;
    return command;
}

void Drive::tick(int64_t nowMs)
{
    // A clock that steps back gives a zero step rather than a negative one. Example: ticks at 1000
    // and 1020 ms step the motion by 0.02 s.
    const double dt = static_cast<double>(std::max<int64_t>(0, nowMs - lastTickMs_)) / 1000.0;
    lastTickMs_ = nowMs;
    // A due reset runs before anything else, so the rest of the tick works from the power-on
    // state.
    if (resetPending_ && nowMs >= silentUntil_) {
        resetPending_ = false;
        resetRuntime();
    }
    // trip leaves fault reaction active for one tick only; the next tick makes it fault.
    if (state_ == State402::FaultReactionActive)
        state_ = State402::Fault;
    if (recording_ && nowMs >= recordEndMs_)
        finishRecording();
    if (estimating_ && nowMs >= estimateEndMs_)
        finishEstimation();

    // The command is built from the objects as they stand after the deadlines above. The motion is
    // stepped, then the actual and demand objects are written from its result.
    const MotionCommand command = motionCommand();
    motion_.step(command, dt);
    const int64_t mode = command.mode;
    const double velocity = motion_.velocity();
    setObject(PositionActual, std::llround(motion_.position()));
    // While a move runs, the demand is its target; otherwise it is the actual position.
    setObject(PositionDemand, std::llround(motion_.moving() ? motion_.moveTarget() : motion_.position()));
    setObject(VelocityActual, std::llround(velocity));
    setObject(VelocityDemand, std::llround(command.enabled && mode == 3 ? command.velocityTarget : 0));
    // Velocity mode: the demand is what the ramp gives, the control effort
    // what the motor does.
    setObject(VlDemand, clamp16(mode == 2 ? velocity : 0));
    setObject(VlActual, clamp16(mode == 2 ? velocity : 0));
    setObject(TorqueDemand, clamp16(command.enabled && mode == 4 ? command.torqueTarget : 0));
    setObject(TorqueActual, clamp16(motion_.torque()));
}

void Drive::finishRecording()
{
    recording_ = false;
    params_[P400].value = 0;
    // One sine per channel whose amplitude depends on its source, so a reader
    // can tell the channels apart and see the source it chose. The trigger
    // channel passes the trigger level with the chosen edge at the sample
    // "pretrigger", as a triggered recording does; the other channel keeps
    // a phase of its own against it.
    const int control = params_.at(P401).value;
    const bool falling = (control & 0x100) != 0;
    const bool onChannel2 = (control & 0x200) != 0;
    // The pretrigger sample is kept within 0 to 99.
    const int pretrigger = std::clamp<int>(params_.at(P407).value, 0, SamplesPerChannel - 1);
    const int sources[2] = {params_.at(P403).value, params_.at(P404).value};
    // Each unit of source adds 200 to the amplitude, so source 3 swings ±600.
    const auto amplitude = [](int source) { return 200.0 * source; };
    const int triggerSource = sources[onChannel2 ? 1 : 0];
    double triggerPhase = 0;
    if (triggerSource > 0) {
        // The phase puts the trigger level at the pretrigger sample on the chosen edge. Example:
        // level 300 on source 3 gives asin(0.5) = π/6 for a rising edge and 5π/6 for a falling
        // one. A trigger source of 0 or less leaves the phase at 0.
        const double level = std::clamp(params_.at(P402).value / amplitude(triggerSource), -1.0, 1.0);
        triggerPhase = falling ? M_PI - std::asin(level) : std::asin(level);
    }
    for (int channel = 0; channel < 2; ++channel) {
        auto &samples = channel == 0 ? samples1_ : samples2_;
        const int source = sources[channel];
        // The non-trigger channel is offset by its source number in radians.
        const double phase = triggerPhase + (channel == (onChannel2 ? 1 : 0) ? 0.0 : source);
        // Fifty samples make one period, so each channel holds two periods; a source of 0 or less
        // records zeros.
        for (int k = 0; k < SamplesPerChannel; ++k)
            samples[k] = source <= 0 ? 0 : clamp16(amplitude(source) * std::sin(2.0 * M_PI * (k - pretrigger) / 50.0 + phase));
    }
}

// Pole-position estimation ends with the angle between the encoder's zero and
// the rotor's pole in P106 and the pole position marked as known in P107.
void Drive::finishEstimation()
{
    estimating_ = false;
    // A P108 written back to 0 meanwhile has abandoned the run.
    if (params_.at(P108).value != 1)
        return;
    params_[P108].value = 0;
    // A value outside a parameter's limits, or one for an absent parameter, is dropped and leaves
    // the parameter as it was.
    const auto store = [this](int number, int value) {
        const auto it = params_.find(number);
        if (it != params_.end() && value >= it->second.info.minimum && value <= it->second.info.maximum)
            it->second.value = static_cast<int16_t>(value);
    };
    store(P106, EstimatedPoleAngle);
    // P107 pairs the counting direction of the feedback with the state of the
    // pole position: 0-2 forward (unknown, estimated, estimate requested),
    // 3-5 reverse (unknown, estimate requested, estimated).
    const auto p107 = params_.find(P107);
    if (p107 != params_.end()) {
        // Values outside 0 to 5 are left alone. Example: 0 becomes 1, and 3 becomes 5.
        const int16_t direction = p107->second.value;
        if (direction >= 0 && direction <= 2)
            store(P107, 1);
        else if (direction >= 3 && direction <= 5)
            store(P107, 5);
    }
}

Bytes Drive::processData() const
{
    // Six bytes: the 2-byte status word, then the 4-byte actual position.
    Bytes data = toLittleEndian(statusWord(), 2);
    const Bytes position = toLittleEndian(object(PositionActual), 4);
    data.insert(data.end(), position.begin(), position.end());
    return data;
}

Telegram Drive::handle(const Telegram &request, int64_t nowMs)
{
    Telegram answer;
    // Answers carry the node with bit 7 set, plus the request's index and sub-index.
    answer.adr = static_cast<uint8_t>(0x80 | node_);
    answer.index = request.index;
    answer.sub = request.sub;
    // An error replaces the whole answer with the test and error bits and the 4-byte abort code.
    const auto error = [&](uint32_t code) {
        answer.blk = BlkTestBit | BlkError;
        answer.data = toLittleEndian(code, 4);
        return answer;
    };
    // Only the low four bits are commands. A request with both of the two lowest bits set, or with
    // none of the four, is refused.
    const uint8_t blk = request.blk & 0x0F;
    if ((blk & 3) == 3 || blk == 0)
        return error(Abort::BadCommand);
    Bytes sdoData = request.data;
    Bytes pdoData;
    if (blk & BlkPdoWrite) {
        // Combined with an SDO write, the object's own length splits the data.
        std::size_t sdoLength = 0;
        if (blk & BlkSdoWrite) {
            const ReadResult current = read(request.index, request.sub, nowMs, true);
            sdoLength = current.abort ? sdoData.size() : static_cast<std::size_t>(current.length);
            sdoLength = std::min(sdoLength, sdoData.size());
        }
        pdoData.assign(sdoData.begin() + static_cast<std::ptrdiff_t>(sdoLength), sdoData.end());
        sdoData.resize(sdoLength);
    }
    // The SDO write goes first; if it fails, the process data is not applied.
    if (blk & BlkSdoWrite) {
        if (const uint32_t code = write(request.index, request.sub, sdoData, nowMs))
            return error(code);
    }
    if (blk & BlkPdoWrite) {
        // Process data written: the controlword, optionally followed by the
        // target of the running mode.
        if (pdoData.size() != 2 && pdoData.size() != 6)
            return error(Abort::LengthMismatch);
        // The target is stored before the controlword, so a rising new set-point in the same
        // telegram uses it. It goes to target velocity in mode 3 and to target position otherwise.
        if (pdoData.size() == 6) {
            const int64_t target = fromLittleEndian(Bytes(pdoData.begin() + 2, pdoData.end()), true);
            setObject(object(ModesDisplay) == 3 ? TargetVelocity : TargetPosition, target);
        }
        if (const uint32_t code = controlword(static_cast<uint16_t>(fromLittleEndian(Bytes(pdoData.begin(), pdoData.begin() + 2), false))))
            return error(code);
    }
    // A successful answer echoes the command bits together with the test bit.
    answer.blk = static_cast<uint8_t>(BlkTestBit | blk);
    // The read comes after the writes, so it returns the values just written.
    if (blk & BlkSdoRead) {
        const ReadResult result = read(request.index, request.sub, nowMs);
        if (result.abort)
            return error(result.abort);
        answer.data = toLittleEndian(result.value, result.length);
    }
    // Process data follows any SDO data in the answer.
    if (blk & BlkPdoRead) {
        const Bytes pdo = processData();
        answer.data.insert(answer.data.end(), pdo.begin(), pdo.end());
    }
    return answer;
}

void Drive::applyPendingLink()
{
    // Makes a written P200 or P201 the live address and baud code.
    node_ = pendingNode_;
    baudCode_ = pendingBaudCode_;
}

std::string Drive::set(uint16_t index, uint8_t sub, int64_t value)
{
    // Sets a value from the drive's own side. Beyond the fixed P200/P201 ranges, it checks no
    // access level, limits, state or writable flag, and it answers an empty string or the reason
    // for refusal. A P200 or P201 change applies at once. Values written to the monitor object are
    // pinned and override the computed ones.
    if (index == MonitorObject) {
        if (sub > MonitorLast)
            return "no such sub-index";
        monitorPins_[sub] = static_cast<int16_t>(value);
        return {};
    }
    if (index >= ParamBase && index < ParamBase + ParamCount) {
        const int number = index - ParamBase;
        if (sub != 0)
            return "no such sub-index";
        switch (number) {
        case P997: p997_ = static_cast<int16_t>(value); return {};
        case P998: parSetNo_ = static_cast<int16_t>(value); return {};
        case P999: p999_ = static_cast<uint16_t>(value); return {};
        case P247: case P405: case P406: return "computed by the drive";
        default: break;
        }
        const auto it = params_.find(number);
        if (it == params_.end())
            return "no such parameter";
        if ((number == P200 && (value < 1 || value > 127)) || (number == P201 && (value < 0 || value > 4)))
            return "out of range";
        it->second.value = static_cast<int16_t>(value);
        // The drive's own change of its address or rate holds at once.
        if (number == P200)
            node_ = pendingNode_ = static_cast<int>(value);
        if (number == P201)
            baudCode_ = pendingBaudCode_ = static_cast<int>(value);
        return {};
    }
    const ObjectDef *def = findObject(index, sub);
    if (!def)
        return knownIndex(index) ? "no such sub-index" : "no such object";
    if (index == Statusword)
        return "computed by the drive";
    setObject(index, value, sub);
    // The motion model holds the position itself, so PositionActual is passed on to it; otherwise
    // the next tick would overwrite it. Other objects that tick writes, such as the velocity
    // actual value, keep a set value only until the next tick.
    if (index == PositionActual)
        motion_.setPosition(static_cast<double>(value));
    return {};
}

uint32_t Drive::keypad(int parNum, int16_t value)
{
    // Keypad entry keeps the described limits but skips the type, access level and state checks,
    // and it records the parameter number in P999.
    const auto it = params_.find(parNum);
    if (it == params_.end())
        return Abort::UnknownObject;
    if (value < it->second.info.minimum || value > it->second.info.maximum)
        return Abort::OutOfRange;
    it->second.value = value;
    p999_ = static_cast<uint16_t>(parNum);
    return 0;
}

void Drive::trip(uint16_t errorCode)
{
    // The error code goes to 0x603F and motion stops. The fault reaction ends at the next tick,
    // and a rising fault reset in the controlword then brings the drive back.
    errorCode_ = errorCode;
    setObject(ErrorCode, errorCode);
    motion_.abort();
    state_ = State402::FaultReactionActive;
}

}
