#pragma once

#include <cstdint>

namespace vdrive {

inline constexpr uint16_t MonitorObject = 0x2407;
inline constexpr int MonitorLast = 30;

// The drive as the monitor object sees it at one moment.
struct MonitorState {
    double seconds = 0;           // since power-on
    bool running = false;         // operation enabled
    bool fault = false;
    uint16_t errorCode = 0;
    double velocity = 0;          // rpm
    double velocityReference = 0; // rpm, the reference before the ramp
    double torque = 0;            // per mille of the rated torque
};

// Sub-index 0 to MonitorLast of the monitor object, as the drive computes it.
int16_t monitorValue(int sub, const MonitorState &state);

}
