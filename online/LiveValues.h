#pragma once

#include <cstdint>
#include <optional>

// The members through which the value router reaches the online windows.
// Each window implements the interface of the values it shows; a property
// stores its value at once and repaints only when the window is shown and the
// value changed, or while a repaint is forced (OnlineWindow::StoreLive). A
// property that takes an optional value is given none when the drive gave
// no value (its read or poll answered without data bytes, the parameter's
// value lost, nobody polls it any more): the window shows it not read until
// a value arrives.

// frmDisplay: the drive's front panel and its status strip.
class DisplayValues {
public:
    virtual ~DisplayValues() = default;
    // P247.
    virtual void setStatus(std::optional<int16_t> value) = 0;
    // Byte index 0 to 7 of the panel; byte 7, set last, draws the panel, or
    // "not read" while a byte is none.
    virtual void setDspByte(int16_t index, std::optional<int16_t> value) = 0;
    virtual void setLedVal(std::optional<int16_t> value) = 0;
    virtual void setTemp(std::optional<int16_t> value) = 0;
    virtual void setUdc(std::optional<int16_t> value) = 0;
    // A threshold of the temperature's or the voltage's colour (P304, P305,
    // P308, P309) was read or lost: the colours follow what the program
    // holds of them.
    virtual void ReadThresholds() {}
};

// frmCtrlScheme: the control-scheme diagram.
class CtrlSchemeValues {
public:
    virtual ~CtrlSchemeValues() = default;
    virtual void setRampRef(int16_t value) = 0;
    virtual void setRampOut(int16_t value) = 0;
    // P29.
    virtual void setActSpd(std::optional<float> value) = 0;
    // 0x6064.
    virtual void setActPos(std::optional<int32_t> value) = 0;
    virtual void setCurrent(int16_t value) = 0;
    virtual void setVoltage(int16_t value) = 0;
    virtual void setFreq(int16_t value) = 0;
    virtual void setFlux(float value) = 0;
    virtual void setUD(int16_t value) = 0;
    virtual void setUQ(int16_t value) = 0;
    virtual void setID(int16_t value) = 0;
    virtual void setIQ(int16_t value) = 0;
    // The drive gave no value of monitor sub-index 6, 7, 12, 13, 15 to 20
    // (the values above): it shows not read until a value arrives.
    virtual void MonitorNotGiven(int16_t subIndex) = 0;
    // In the numbering of P23 (0 to 5); the diagram is redrawn for it.
    // None: the mode is not read.
    virtual void setControlMode(std::optional<int16_t> value) = 0;
    // P105: 1 synchronous, otherwise induction; none: not read.
    virtual void setMotorType(std::optional<int16_t> value) = 0;
    // Re-read the motor's rated voltage and current (P102, P103) that the
    // vector plot is drawn against.
    virtual void UpdateRatedValues() = 0;
    // The encoder, its hot spot and the actual speed and position labels.
    virtual void SetEncoderVisible(bool visible) = 0;
};

// frmTerminal: the drive's I/O terminals.
class TerminalValues {
public:
    virtual ~TerminalValues() = default;
    // Bits 0 to 4: digital inputs 1 to 5.
    virtual void setDigIn(int16_t value) = 0;
    // The relay output.
    virtual void setDigOut(bool value) = 0;
    virtual void setAnaIn(int16_t value) = 0;
    virtual void setAnaOut(int16_t value) = 0;
    // The drive gave no value of monitor sub-index 5 (the inputs and the
    // relay), 9 (the analog input) or 24 (the analog output): what it showed
    // shows not read until a value arrives.
    virtual void MonitorNotGiven(int16_t subIndex) = 0;
    // Re-read the function texts and modes from the parameter set: input
    // index 1 to 5 (P39 + index), the relay (P57), the analog input (P32),
    // the analog output (P55), the input inversion (P39).
    virtual void UpdateDigInParams(int16_t index) = 0;
    virtual void UpdateDigOutParams() = 0;
    virtual void UpdateAnaInParams() = 0;
    virtual void UpdateAnaOutParams() = 0;
    virtual void UpdateDigInInversion() = 0;
};

// frmExtBoard: the extension board's inputs and outputs.
class ExtBoardValues {
public:
    virtual ~ExtBoardValues() = default;
    // Bits 8 to 12: inputs 1 to 5; bits 0 to 2: outputs 1 to 3.
    virtual void setDigState(int16_t value) = 0;
    // The drive gave no I/O word: no lamp shows a state until one arrives.
    virtual void DigStateNotGiven() = 0;
    // Re-reads P500 to P504, P510, P550 to P552 and P560.
    virtual void UpdateDigParams() = 0;
};

// frmPosing and frmHoming: the actual position (0x6064).
class PositionValues {
public:
    virtual ~PositionValues() = default;
    virtual void setPosition(std::optional<int32_t> value) = 0;
};

// frmPosing and frmStatusWord: the status word (0x6041).
class StatusWordValues {
public:
    virtual ~StatusWordValues() = default;
    virtual void setStatusWord(std::optional<int32_t> value) = 0;
};

// frmStatusWord: the mode of operation shown (0x6061).
class ModeOfOpValues {
public:
    virtual ~ModeOfOpValues() = default;
    // 0: no mode (also one not read); bits 12 and 13 carry their general texts.
    virtual void setModeOfOp(int16_t value) = 0;
};

// frmVelocity: 0x606C, 0x6044 and 0x6043.
class VelocityValues {
public:
    virtual ~VelocityValues() = default;
    virtual void setActualVelocity(std::optional<int32_t> value) = 0;
    virtual void setVlActVelo(std::optional<int32_t> value) = 0;
    virtual void setVelocityDemand(std::optional<int32_t> value) = 0;
};

// frmTorque: 0x6077.
class TorqueValues {
public:
    virtual ~TorqueValues() = default;
    virtual void setActualTorque(std::optional<int32_t> value) = 0;
};

// frmRecorder: the drive finished a recording (P400 read 0); the program
// wrote value to P400, taken or maybe taken.
class RecorderValues {
public:
    virtual ~RecorderValues() = default;
    virtual void setRecorderStopped(bool value) = 0;
    virtual void RecorderCommandWritten(int32_t /*value*/) {}
};

// A window that shows objects it reads and writes itself (the remote
// screens' drive-profile settings and targets, the read/write window): the
// program read, polled or wrote value of object.subIndex, whichever object
// it is, none where the drive gave none. Where the window filled the field
// it shows the value; what it does with a field the user typed is its own.
class ObjectFollower {
public:
    virtual ~ObjectFollower() = default;
    virtual void FollowObjectValue(int16_t object, int16_t subIndex, std::optional<int32_t> value) = 0;
    // The drive restarted: every drive-profile object it shows is one the
    // drive gave no value of, as in FollowObjectValue without one.
    virtual void ProfileRestarted() = 0;
};

// frmParamList: the Value cell of one parameter's row.
class ParamListRows {
public:
    virtual ~ParamListRows() = default;
    virtual void UpdateListItem(int16_t iObject) = 0;
};
