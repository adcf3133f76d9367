#pragma once

#include <cstdint>

// The drive's parameters and objects that the program uses by their role,
// each named once here. Parameter Pn is object 0x2000 + n with sub-index 0;
// the CiA 402 objects keep their standard index. A number that is only one
// row of a table (a window's rows of parameters, the dispatcher's ranges,
// the position sets, the objects a window polls) stays in its table.
namespace DriveObject {

// The object of parameter P<number>.
constexpr int16_t Param(int number)
{
    return static_cast<int16_t>(0x2000 + number);
}

// The parameter records hold P0 to P990, each the value at sub-index 0 of
// its object; the value router keeps them current.
constexpr bool HeldInRecords(int32_t object)
{
    return object >= Param(0) && object <= Param(990);
}

// An object of the device profile's area (0x6000 to 0x9FFF): the drive
// keeps these in its working memory only, a restart sets them afresh.
constexpr bool IsProfileObject(int16_t object)
{
    const auto index = static_cast<uint16_t>(object);
    return index >= 0x6000 && index <= 0x9FFF;
}

// The link and the drive as a whole.
inline constexpr int16_t NodeAddress = Param(200);            // the node the drive answers at; the link follows it
inline constexpr int16_t BaudCode = Param(201);               // the drive's line rate as a code; the link follows it
inline constexpr int16_t SoftwareVersion = Param(243);        // features and scalings that came with a version
inline constexpr int16_t DriveStatus = Param(247);            // the drive's state, shown by the display window
inline constexpr int16_t MaintenanceRegister = Param(997);    // maintenance, service and reset (P997Values)
inline constexpr int16_t DeviceType = Param(998);             // the parameter set; positive once the drive answers
inline constexpr int16_t ChangedParameter = Param(999);       // a parameter changed at the drive, -1 for none
inline constexpr int16_t Monitor = 0x2407;                    // P1031: live values by sub-index 0 to 30

// A write of the node address or the baud code moves the line: the drive
// listens at the new node or rate once its acknowledgement has left.
constexpr bool MovesLine(int object, int subIndex)
{
    return subIndex == 0 && (object == NodeAddress || object == BaudCode);
}

// How the drive is commanded.
inline constexpr int16_t ReferenceValue = Param(0);           // opened by the display's Reference Value
inline constexpr int16_t DisplayedValue = Param(20);          // what the drive's display shows
inline constexpr int16_t ControlLocation = Param(22);         // where commands come from; remote mode = the link
inline constexpr int16_t ControlMode = Param(23);             // V/f, velocity, torque or position control (0 to 5)
inline constexpr int16_t ActualSpeed = Param(29);             // the motor's speed, shown on the control scheme
inline constexpr int16_t PositionGain = Param(79);            // the position controller's gain

// Ramps.
inline constexpr int16_t AccelerationTime = Param(1);         // the velocity ramp up to the speed of P6
inline constexpr int16_t DecelerationTime = Param(2);         // the velocity ramp down from the speed of P7
inline constexpr int16_t AccelerationReference = Param(6);    // the speed the acceleration time refers to
inline constexpr int16_t DecelerationReference = Param(7);    // the speed the deceleration time refers to
inline constexpr int16_t SRampTime = Param(90);               // the rounding of the velocity ramps
inline constexpr int16_t PositioningAcceleration = Param(603);    // the positioning ramp up
inline constexpr int16_t PositioningDeceleration = Param(604);    // the positioning ramp down

// The drive's terminals.
inline constexpr int16_t AnalogInputSpeed = Param(30);        // P30, P31: the speed set at 0 V and at 10 V
inline constexpr int16_t AnalogInputRange = Param(32);        // 0 to 10 V, 4 to 20 mA or -10 to +10 V
inline constexpr int16_t AnalogInputTorque = Param(34);       // P34, P35: the torque set at 0 V and at 10 V
inline constexpr int16_t AnalogInputPosition = Param(37);     // P37, P38: the position set at 0 V and at 10 V
inline constexpr int16_t DigitalInputInversion = Param(39);   // inverted inputs, bit 0 = L5
inline constexpr int16_t DigitalInputFunctions = Param(40);   // P40 to P44: the function of inputs L5 to L9
inline constexpr int16_t AnalogOutputFunction = Param(55);    // what the analog output shows
inline constexpr int16_t RelayFunction = Param(57);           // what switches the relay output
inline constexpr int16_t AdcAdjustment0V = Param(306);        // the analog input's reading at 0 V
inline constexpr int16_t AdcAdjustment10V = Param(307);       // the analog input's reading at 10 V

// The extension board's terminals.
inline constexpr int16_t ExtInputFunctions = Param(500);      // P500 to P504: the function of inputs E1 to E5
inline constexpr int16_t ExtInputInversion = Param(510);      // inverted inputs, bit 0 = E1
inline constexpr int16_t ExtOutputFunctions = Param(550);     // P550 to P552: the function of outputs O1 to O3
inline constexpr int16_t ExtOutputInversion = Param(560);     // inverted outputs, bit 0 = O1

// The motor and its feedback.
inline constexpr int16_t MotorRatedFrequency = Param(100);    // with P101 the motor's pole pairs
inline constexpr int16_t MotorRatedSpeed = Param(101);        // with P100 the motor's pole pairs
inline constexpr int16_t MotorRatedVoltage = Param(102);      // the full scale of the voltage vector
inline constexpr int16_t MotorRatedCurrent = Param(103);      // the full scale of the current vector
inline constexpr int16_t MotorType = Param(105);              // asynchronous or synchronous; limits the control mode
inline constexpr int16_t EncoderLinesHigh = Param(69);        // the line count in ten thousands (newer software)
inline constexpr int16_t EncoderLines = Param(70);            // the line count, or its part below ten thousand
inline constexpr int16_t FeedbackType = Param(71);            // the kind of feedback system
inline constexpr int16_t FeedbackAngleOffset = Param(106);    // the pole position an estimation found
inline constexpr int16_t FeedbackDirection = Param(107);      // the direction and how the pole position is found
inline constexpr int16_t PolePositionEstimation = Param(108);     // 1 starts a pole-position estimation
inline constexpr int16_t BHCurve = Param(114);                // P114 to P116: the magnetising characteristic
inline constexpr int16_t I2TProtection = Param(120);          // the I2T motor protection's function
inline constexpr int16_t I2TTripClass = Param(121);           // the I2T motor protection's trip class
inline constexpr int16_t CurrentRange = Param(321);           // the current measurement's full scale

// Control functions.
inline constexpr int16_t VfBaseVoltage = Param(60);           // the V/f curve's voltage at its corner
inline constexpr int16_t VfBaseFrequency = Param(61);         // the V/f curve's corner frequency
inline constexpr int16_t VfBoost = Param(62);                 // the V/f curve's voltage at standstill
inline constexpr int16_t VfDynamicBoost = Param(63);          // the V/f curve's boost under load
inline constexpr int16_t DcBrakeTime = Param(80);             // how long the DC brake holds
inline constexpr int16_t DcBrakeCurrent = Param(81);          // the DC brake's current
inline constexpr int16_t TestWaveform = Param(230);           // the test generator's waveform
inline constexpr int16_t TestPeriod = Param(231);             // the test generator's cycle duration
inline constexpr int16_t TestOffset = Param(232);             // the test generator's offset
inline constexpr int16_t TestAmplitude = Param(233);          // the test generator's amplitude

// The drive's record of itself and its limits.
inline constexpr int16_t LastError = Param(240);              // the drive's last error
inline constexpr int16_t HighestTemperature = Param(241);     // the hottest the heat sink has been
inline constexpr int16_t DriveSize = Param(242);              // a code of the description file's device types
inline constexpr int16_t SerialNumberHigh = Param(244);       // the serial number's leading digits
inline constexpr int16_t SerialNumberLow = Param(245);        // the serial number's trailing digits
inline constexpr int16_t DriveOnTimeHigh = Param(250);        // the drive's on-time in thousands of hours
inline constexpr int16_t DriveOnTimeLow = Param(251);         // the drive's on-time, the hours below a thousand
inline constexpr int16_t MotorOnTimeHigh = Param(252);        // the motor's on-time in thousands of hours
inline constexpr int16_t MotorOnTimeLow = Param(253);         // the motor's on-time, the hours below a thousand
inline constexpr int16_t TemperatureWarning = Param(304);     // the heat-sink temperature the display warns at
inline constexpr int16_t TemperatureTrip = Param(305);        // the heat-sink temperature the drive trips at
inline constexpr int16_t DcLinkWarning = Param(308);          // the DC-link voltage the display warns at
inline constexpr int16_t DcLinkTrip = Param(309);             // the DC-link voltage the drive trips at

// The recorder.
inline constexpr int16_t RecorderStart = Param(400);          // starts and stops a recording; 0 once it ended
inline constexpr int16_t RecorderControlWord = Param(401);    // the trigger and time base of a recording
inline constexpr int16_t RecorderTriggerLevel = Param(402);   // the level at which a recording triggers
inline constexpr int16_t RecorderSource1 = Param(403);        // what channel 1 records
inline constexpr int16_t RecorderSource2 = Param(404);        // what channel 2 records
inline constexpr int16_t RecorderSamples1 = Param(405);       // channel 1's samples, one read after another
inline constexpr int16_t RecorderSamples2 = Param(406);       // channel 2's samples, one read after another
inline constexpr int16_t RecorderPretrigger = Param(407);     // the share recorded before the trigger

// The CiA 402 drive profile, through which remote mode commands the drive.
inline constexpr int16_t Controlword = 0x6040;                // the state machine's commands
inline constexpr int16_t Statusword = 0x6041;                 // the state machine's state, always polled
inline constexpr int16_t VlTargetVelocity = 0x6042;           // velocity mode: the speed to run at
inline constexpr int16_t VlVelocityDemand = 0x6043;           // velocity mode: the speed after the ramp
inline constexpr int16_t VlVelocityActual = 0x6044;           // velocity mode: the control effort
inline constexpr int16_t ModesOfOperation = 0x6060;           // the mode of operation asked for
inline constexpr int16_t ModesOfOperationDisplay = 0x6061;    // the mode of operation the drive runs
inline constexpr int16_t PositionActual = 0x6064;             // the actual position in increments
inline constexpr int16_t VelocityActual = 0x606C;             // the actual velocity
inline constexpr int16_t TargetTorque = 0x6071;               // torque mode: the torque to hold
inline constexpr int16_t TorqueActual = 0x6077;               // the actual torque
inline constexpr int16_t TargetPosition = 0x607A;             // profile positioning: where to move
inline constexpr int16_t HomingMethod = 0x6098;               // homing: how the home position is found

} // namespace DriveObject
