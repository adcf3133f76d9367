#include "tools/virtual-drive/Drive.h"

#include "resources/P997Values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vdrive {
namespace {

constexpr uint16_t ParamBase = 0x2000;
constexpr int ParamCount = 1280;
constexpr uint16_t MonitorObject = 0x2407;
constexpr int MonitorLast = 30;

constexpr int P22 = 22, P23 = 23, P200 = 200, P201 = 201, P243 = 243, P247 = 247;
constexpr int P400 = 400, P401 = 401, P402 = 402, P403 = 403, P404 = 404, P405 = 405, P406 = 406, P407 = 407;
constexpr int P997 = 997, P998 = 998, P999 = 999;
constexpr int16_t RemoteMode = 3;
constexpr int SamplesPerChannel = 100;

constexpr uint16_t Controlword = 0x6040, Statusword = 0x6041, ErrorCode = 0x603F;
constexpr uint16_t VlTarget = 0x6042, VlDemand = 0x6043, VlActual = 0x6044;
constexpr uint16_t ModesOfOperation = 0x6060, ModesDisplay = 0x6061;
constexpr uint16_t PositionDemand = 0x6062, PositionActual = 0x6064;
constexpr uint16_t VelocityDemand = 0x606B, VelocityActual = 0x606C;
constexpr uint16_t TargetTorque = 0x6071, TorqueDemand = 0x6074, TorqueActual = 0x6077;
constexpr uint16_t TargetPosition = 0x607A, HomeOffset = 0x607C;
constexpr uint16_t ProfileVelocity = 0x6081, ProfileAcceleration = 0x6083;
constexpr uint16_t HomingMethod = 0x6098, TargetVelocity = 0x60FF;

// The drive-profile objects this drive holds. Sizes as CiA 402 gives them.
constexpr std::array Objects{
    ObjectDef{ErrorCode, 2, false, false, 0},
    ObjectDef{Controlword, 2, false, true, 0},
    ObjectDef{Statusword, 2, false, false, 0},
    ObjectDef{VlTarget, 2, true, true, 0},
    ObjectDef{VlDemand, 2, true, false, 0},
    ObjectDef{VlActual, 2, true, false, 0},
    ObjectDef{0x605A, 2, true, true, 2},
    ObjectDef{ModesOfOperation, 1, true, true, 3},
    ObjectDef{ModesDisplay, 1, true, false, 3},
    ObjectDef{PositionDemand, 4, true, false, 0},
    ObjectDef{PositionActual, 4, true, false, 0},
    ObjectDef{0x6065, 4, false, true, 1000},
    ObjectDef{VelocityDemand, 4, true, false, 0},
    ObjectDef{VelocityActual, 4, true, false, 0},
    ObjectDef{TargetTorque, 2, true, true, 0},
    ObjectDef{0x6072, 2, false, true, 1000},
    ObjectDef{TorqueDemand, 2, true, false, 0},
    ObjectDef{TorqueActual, 2, true, false, 0},
    ObjectDef{TargetPosition, 4, true, true, 0},
    ObjectDef{HomeOffset, 4, true, true, 0},
    ObjectDef{ProfileVelocity, 4, false, true, 2000},
    ObjectDef{ProfileAcceleration, 4, false, true, 20000},
    ObjectDef{0x6084, 4, false, true, 20000},
    ObjectDef{HomingMethod, 1, true, true, 35},
    ObjectDef{0x60FB, 2, false, true, 0},
    ObjectDef{TargetVelocity, 4, true, true, 0},
};

// Modes of operation the drive takes: profile position, velocity, profile
// velocity, torque profile, homing, interpolated position.
bool knownMode(int64_t mode)
{
    return mode == 1 || mode == 2 || mode == 3 || mode == 4 || mode == 6 || mode == 7;
}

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

int64_t fromLittleEndian(const Bytes &data, bool isSigned)
{
    uint64_t raw = 0;
    for (std::size_t i = 0; i < data.size(); ++i)
        raw |= static_cast<uint64_t>(data[i]) << (8 * i);
    if (isSigned && !data.empty() && (data.back() & 0x80))
        raw |= ~uint64_t{0} << (8 * data.size());
    return static_cast<int64_t>(raw);
}

Bytes toLittleEndian(int64_t value, int length)
{
    Bytes data;
    for (int i = 0; i < length; ++i)
        data.push_back(static_cast<uint8_t>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
    return data;
}

double approach(double value, double target, double step)
{
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

int16_t clamp16(double value)
{
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

// The front panel's eight display bytes, two to a monitor word (sub-index 1
// holds bytes 0 and 1, low byte first). Bytes 5, 4, 3, 2 are the digits from
// the left; in a digit byte bit 1 lights the top segment, 2 upper left,
// 3 upper right, 4 middle, 5 lower right, 6 lower left, 7 bottom (the lower
// two crossed, as the panel is wired), and bit 0 a legend.
using PanelBytes = std::array<uint8_t, 8>;
constexpr std::array<uint8_t, 16> HexDigit{0xEE, 0x28, 0xDA, 0xBA, 0x3C, 0xB6, 0xF6, 0x2A,
                                           0xFE, 0xBE, 0x7E, 0xF4, 0xC6, 0xF8, 0xD6, 0x56};
constexpr uint8_t LetterO = 0xEE, LetterF = 0x56;
constexpr int FirstDigitByte = 5;
constexpr uint8_t RpmLegend = 0x40;   // byte 0
constexpr uint8_t MinusSign = 0x80;   // byte 1
constexpr uint8_t ErrLegend = 0x01;   // byte 2
constexpr int PanelMax = 9999;

void putDigit(PanelBytes &panel, int digit, uint8_t segments)
{
    panel[static_cast<size_t>(FirstDigitByte - digit)] |= segments;
}

// Right-aligned without leading zeros, as the keypad display shows a speed.
PanelBytes speedPanel(double rpm)
{
    PanelBytes panel{};
    const long shown = std::min<long>(std::labs(std::lround(rpm)), PanelMax);
    long rest = shown;
    for (int digit = 3; digit >= 0; --digit) {
        putDigit(panel, digit, HexDigit[static_cast<size_t>(rest % 10)]);
        rest /= 10;
        if (rest == 0)
            break;
    }
    if (rpm < 0 && shown != 0)
        panel[1] |= MinusSign;
    panel[0] |= RpmLegend;
    return panel;
}

// A tripped drive shows its error code as four hex digits with "ERR" lit.
PanelBytes faultPanel(uint16_t errorCode)
{
    PanelBytes panel{};
    for (int digit = 0; digit < 4; ++digit)
        putDigit(panel, digit, HexDigit[(errorCode >> (4 * (3 - digit))) & 0xF]);
    panel[2] |= ErrLegend;
    return panel;
}

PanelBytes offPanel()
{
    PanelBytes panel{};
    putDigit(panel, 1, LetterO);
    putDigit(panel, 2, LetterF);
    putDigit(panel, 3, LetterF);
    return panel;
}

// The LED byte is active low: bit 4 clear lights "operate", bit 6 clear "error".
constexpr uint8_t LedsDark = 0xFF, OperateLed = 0x10, ErrorLed = 0x40;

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
    addBuiltin(P400, 0, 0, 1, 0);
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

void Drive::resetRuntime()
{
    objects_.clear();
    for (const ObjectDef &def : Objects)
        objects_[def.index] = def.init;
    monitorPins_.clear();
    p997_ = P997Values::Off;
    p999_ = 0xFFFF;
    state_ = State402::SwitchOnDisabled;
    lastControlword_ = 0;
    errorCode_ = 0;
    position_ = velocity_ = torque_ = moveTarget_ = 0;
    moving_ = homed_ = homing_ = false;
    recording_ = false;
    params_[P400].value = 0;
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
    return params_.at(P22).value == RemoteMode;
}

const ObjectDef *Drive::findObject(uint16_t index)
{
    for (const ObjectDef &def : Objects)
        if (def.index == index)
            return &def;
    return nullptr;
}

uint16_t Drive::statusWord() const
{
    uint16_t word = 0;
    for (const StateBits &row : StatusBits)
        if (row.state == state_)
            word = row.bits;
    if (remote())
        word |= 0x0200;
    if (state_ == State402::OperationEnabled) {
        const int64_t mode = objects_.at(ModesDisplay);
        if (!moving_ && !homing_)
            word |= 0x0400; // target reached
        if ((mode == 1 || mode == 7) && (lastControlword_ & 0x10))
            word |= 0x1000; // set-point acknowledge
        if (mode == 3 && std::fabs(velocity_) < 0.5)
            word |= 0x1000; // speed zero
        if (mode == 6 && homed_)
            word |= 0x1000; // homing attained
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
    const auto pin = monitorPins_.find(sub);
    if (pin != monitorPins_.end())
        return pin->second;
    const double t = static_cast<double>(nowMs - startMs_) / 1000.0;
    const bool running = state_ == State402::OperationEnabled;
    const bool fault = state_ == State402::Fault || state_ == State402::FaultReactionActive;
    switch (sub) {
    case 0: return MonitorLast;
    case 1: case 2: case 3: case 4: {
        // The drive counts its velocity in rpm.
        const PanelBytes panel = fault ? faultPanel(errorCode_) : running ? speedPanel(velocity_) : offPanel();
        const size_t low = static_cast<size_t>(sub - 1) * 2;
        return static_cast<int16_t>(panel[low] | (panel[low + 1] << 8));
    }
    case 5: {
        const int leds = LedsDark & ~(running ? OperateLed : 0) & ~(fault ? ErrorLed : 0);
        const int io = 0x01 | (running ? 0x20 : 0);
        return static_cast<int16_t>(leds | (io << 8) | (running ? 0x8000 : 0));
    }
    case 6: return clamp16(static_cast<double>(objects_.at(TargetVelocity)));
    case 7: return running ? clamp16(velocity_) : 0;
    case 9: return clamp16(1000.0 * std::sin(t * 2.0 * M_PI / 4.0));
    // Heat sink in degrees Celsius and DC bus in volts of a drive on 400 V
    // mains, the units of the temperature and voltage limits P305 and P309.
    case 10: return clamp16(40.0 + 5.0 * std::sin(t * 2.0 * M_PI / 60.0));
    case 11: return clamp16(560.0 + 4.0 * std::sin(t * 2.0 * M_PI / 2.0));
    case 12: return running ? clamp16(100.0 + std::fabs(torque_) + 10.0 * std::sin(t * 2.0 * M_PI)) : 0;
    case 13: return running ? clamp16(std::fabs(velocity_) / 10.0) : 0;
    case 15: return running ? clamp16(std::fabs(velocity_) / 8.0) : 0;
    case 19: return clamp16(torque_);
    case 24: return clamp16(500.0 + 500.0 * std::sin(t * 2.0 * M_PI / 8.0));
    default: return 0;
    }
}

Drive::ReadResult Drive::read(uint16_t index, uint8_t sub, int64_t nowMs, bool bypassAccess)
{
    if (index == MonitorObject) {
        if (sub > MonitorLast)
            return {Abort::NoSubIndex, 0, 0};
        return {0, static_cast<uint16_t>(monitorValue(sub, nowMs)), 2};
    }
    if (index >= ParamBase && index < ParamBase + ParamCount) {
        const int number = index - ParamBase;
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
        if (it->second.info.type == 4 && !internalValuesOpen() && !bypassAccess)
            return {Abort::WrongState, 0, 0};
        return {0, static_cast<uint16_t>(it->second.value), 2};
    }
    const ObjectDef *def = findObject(index);
    if (!def)
        return {Abort::UnknownObject, 0, 0};
    if (sub != 0)
        return {Abort::NoSubIndex, 0, 0};
    const int64_t value = index == Statusword ? statusWord() : objects_.at(index);
    const uint64_t mask = def->size == 4 ? 0xFFFFFFFFu : (uint64_t{1} << (8 * def->size)) - 1;
    return {0, static_cast<int64_t>(static_cast<uint64_t>(value) & mask), def->size};
}

uint32_t Drive::write(uint16_t index, uint8_t sub, const Bytes &data, int64_t nowMs)
{
    if (index == MonitorObject)
        return sub > MonitorLast ? Abort::NoSubIndex : Abort::ReadOnly;
    if (index >= ParamBase && index < ParamBase + ParamCount) {
        const int number = index - ParamBase;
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
    const ObjectDef *def = findObject(index);
    if (!def)
        return Abort::UnknownObject;
    if (sub != 0)
        return Abort::NoSubIndex;
    if (!def->writable)
        return Abort::ReadOnly;
    if (data.size() != static_cast<std::size_t>(def->size))
        return Abort::LengthMismatch;
    return writeObject(*def, fromLittleEndian(data, def->isSigned), nowMs);
}

uint32_t Drive::writeParam(int number, int16_t value, int64_t nowMs)
{
    switch (number) {
    case P997:
        if (value == P997Values::Reset) {
            // The acknowledgement still goes out; then the drive restarts and
            // hears nothing until it is up again.
            silentUntil_ = nowMs + settings_.resetMs;
            resetPending_ = true;
            return 0;
        }
        if (value != P997Values::Off && value != P997Values::Maintenance && value != P997Values::Service
            && value != P997Values::InternalValues)
            return Abort::OutOfRange;
        p997_ = value;
        return 0;
    case P999:
        if (static_cast<uint16_t>(value) != 0xFFFF)
            return Abort::OutOfRange;
        p999_ = 0xFFFF;
        return 0;
    case P998: case P243: case P247: case P405: case P406:
        return Abort::ReadOnly;
    default: break;
    }
    Param &param = params_.at(number);
    const int16_t type = param.info.type;
    const bool maintenanceOnly = type == 4 || (type == 0 && number >= 300 && number <= 399);
    if (type != 0 && type != 1 && type != 3 && type != 4 && type != 11 && type != 31)
        return Abort::ReadOnly;
    if (maintenanceOnly && !maintenance())
        return Abort::WrongState;
    if ((type == 3 || type == 31) && state_ == State402::OperationEnabled)
        return Abort::WrongState;
    if (value < param.info.minimum || value > param.info.maximum)
        return Abort::OutOfRange;
    if ((number == P200 && (value < 1 || value > 127)) || (number == P201 && (value < 0 || value > 4)))
        return Abort::OutOfRange;
    if (number >= P401 && number <= P407 && recording_)
        return Abort::WrongState;
    if (number == P400) {
        if (value == 1 && !recording_) {
            recording_ = true;
            recordEndMs_ = nowMs + settings_.recordMs;
        } else if (value == 0) {
            recording_ = false;
        }
    }
    param.value = value;
    if (number == P200)
        pendingNode_ = value;
    if (number == P201)
        pendingBaudCode_ = value;
    return 0;
}

uint32_t Drive::writeObject(const ObjectDef &def, int64_t value, int64_t)
{
    if (def.index == Controlword)
        return controlword(static_cast<uint16_t>(value));
    if (def.index == ModesOfOperation) {
        if (!knownMode(value))
            return Abort::OutOfRange;
        objects_[ModesOfOperation] = value;
        const auto &modes = settings_.modes;
        if (modes.empty() || std::find(modes.begin(), modes.end(), value) != modes.end()) {
            objects_[ModesDisplay] = value;
            moving_ = homing_ = false;
        }
        return 0;
    }
    objects_[def.index] = value;
    return 0;
}

uint32_t Drive::controlword(uint16_t value)
{
    // The drive takes commands over the serial link only in remote mode.
    if (!remote())
        return Abort::WrongState;
    const bool risingFaultReset = (value & 0x80) && !(lastControlword_ & 0x80);
    const bool risingNewSetpoint = (value & 0x10) && !(lastControlword_ & 0x10);
    objects_[Controlword] = value;
    lastControlword_ = value;
    if (state_ == State402::Fault) {
        if (risingFaultReset) {
            state_ = State402::SwitchOnDisabled;
            errorCode_ = 0;
            objects_[ErrorCode] = 0;
        }
        return 0;
    }
    for (const Transition &row : Transitions) {
        if (row.from == state_ && (value & row.mask) == row.value) {
            state_ = row.to;
            break;
        }
    }
    if (state_ == State402::OperationEnabled && risingNewSetpoint) {
        const int64_t mode = objects_.at(ModesDisplay);
        if (mode == 1 || mode == 7) {
            const double target = static_cast<double>(objects_.at(TargetPosition));
            moveTarget_ = (value & 0x40) ? position_ + target : target;
            moving_ = true;
        } else if (mode == 6) {
            homing_ = true;
            homed_ = false;
            moveTarget_ = static_cast<double>(objects_.at(HomeOffset));
        }
    }
    return 0;
}

void Drive::tick(int64_t nowMs)
{
    const double dt = static_cast<double>(std::max<int64_t>(0, nowMs - lastTickMs_)) / 1000.0;
    lastTickMs_ = nowMs;
    if (resetPending_ && nowMs >= silentUntil_) {
        resetPending_ = false;
        resetRuntime();
    }
    if (state_ == State402::FaultReactionActive)
        state_ = State402::Fault;
    if (recording_ && nowMs >= recordEndMs_)
        finishRecording();

    const int64_t mode = objects_.at(ModesDisplay);
    const double accel = static_cast<double>(std::max<int64_t>(1, objects_.at(ProfileAcceleration)));
    const bool enabled = state_ == State402::OperationEnabled;
    const bool halt = (lastControlword_ & 0x100) != 0;
    double velocityTarget = 0;
    double torqueTarget = 0;
    if (enabled && !halt) {
        if (mode == 3)
            velocityTarget = static_cast<double>(objects_.at(TargetVelocity));
        else if (mode == 2)
            velocityTarget = static_cast<double>(objects_.at(VlTarget));
        else if (mode == 4)
            torqueTarget = static_cast<double>(objects_.at(TargetTorque));
    }
    if (enabled && !halt && (moving_ || homing_)) {
        const double speed = static_cast<double>(std::max<int64_t>(1, objects_.at(ProfileVelocity)));
        const double before = position_;
        position_ = approach(position_, moveTarget_, speed * dt);
        velocity_ = dt > 0 ? (position_ - before) / dt : 0;
        if (position_ == moveTarget_) {
            velocity_ = 0;
            if (homing_)
                homed_ = true;
            moving_ = homing_ = false;
        }
    } else {
        velocity_ = approach(velocity_, velocityTarget, accel * dt);
        position_ += velocity_ * dt;
    }
    torque_ = approach(torque_, torqueTarget, 1000.0 * dt);

    objects_[PositionActual] = std::llround(position_);
    objects_[PositionDemand] = std::llround(moving_ || homing_ ? moveTarget_ : position_);
    objects_[VelocityActual] = std::llround(velocity_);
    objects_[VelocityDemand] = std::llround(velocityTarget);
    objects_[VlDemand] = clamp16(mode == 2 ? velocityTarget : 0);
    objects_[VlActual] = clamp16(mode == 2 ? velocity_ : 0);
    objects_[TorqueDemand] = clamp16(torqueTarget);
    objects_[TorqueActual] = clamp16(torque_);
}

void Drive::finishRecording()
{
    recording_ = false;
    params_[P400].value = 0;
    // One sine per channel whose amplitude and phase depend on its source, so
    // a reader can tell the channels apart and see the source it chose.
    const auto fill = [](std::array<int16_t, 100> &samples, int source) {
        for (int i = 0; i < SamplesPerChannel; ++i)
            samples[i] = source == 0 ? 0 : clamp16((200.0 * source) * std::sin(2.0 * M_PI * i / 50.0 + source));
    };
    fill(samples1_, params_.at(P403).value);
    fill(samples2_, params_.at(P404).value);
}

Bytes Drive::processData() const
{
    Bytes data = toLittleEndian(statusWord(), 2);
    const Bytes position = toLittleEndian(objects_.at(PositionActual), 4);
    data.insert(data.end(), position.begin(), position.end());
    return data;
}

Telegram Drive::handle(const Telegram &request, int64_t nowMs)
{
    Telegram answer;
    answer.adr = static_cast<uint8_t>(0x80 | node_);
    answer.index = request.index;
    answer.sub = request.sub;
    const auto error = [&](uint32_t code) {
        answer.blk = BlkTestBit | BlkError;
        answer.data = toLittleEndian(code, 4);
        return answer;
    };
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
    if (blk & BlkSdoWrite) {
        if (const uint32_t code = write(request.index, request.sub, sdoData, nowMs))
            return error(code);
    }
    if (blk & BlkPdoWrite) {
        // Process data written: the controlword, optionally followed by the
        // target of the running mode.
        if (pdoData.size() != 2 && pdoData.size() != 6)
            return error(Abort::LengthMismatch);
        if (pdoData.size() == 6) {
            const int64_t target = fromLittleEndian(Bytes(pdoData.begin() + 2, pdoData.end()), true);
            objects_[objects_.at(ModesDisplay) == 3 ? TargetVelocity : TargetPosition] = target;
        }
        if (const uint32_t code = controlword(static_cast<uint16_t>(fromLittleEndian(Bytes(pdoData.begin(), pdoData.begin() + 2), false))))
            return error(code);
    }
    answer.blk = static_cast<uint8_t>(BlkTestBit | blk);
    if (blk & BlkSdoRead) {
        const ReadResult result = read(request.index, request.sub, nowMs);
        if (result.abort)
            return error(result.abort);
        answer.data = toLittleEndian(result.value, result.length);
    }
    if (blk & BlkPdoRead) {
        const Bytes pdo = processData();
        answer.data.insert(answer.data.end(), pdo.begin(), pdo.end());
    }
    return answer;
}

void Drive::applyPendingLink()
{
    node_ = pendingNode_;
    baudCode_ = pendingBaudCode_;
}

std::string Drive::set(uint16_t index, uint8_t sub, int64_t value)
{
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
    const ObjectDef *def = findObject(index);
    if (!def)
        return "no such object";
    if (sub != 0)
        return "no such sub-index";
    if (index == Statusword)
        return "computed by the drive";
    objects_[index] = value;
    if (index == PositionActual)
        position_ = static_cast<double>(value);
    return {};
}

uint32_t Drive::keypad(int parNum, int16_t value)
{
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
    errorCode_ = errorCode;
    objects_[ErrorCode] = errorCode;
    moving_ = homing_ = false;
    state_ = State402::FaultReactionActive;
}

}
