#include "tools/virtual-drive/Monitor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vdrive {
namespace {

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

// The terminals change one step a second, so a window showing them moves.
// Drive terminals: a lit input walks from L5 to L9 and back (bits 0-4), the
// relay (bit 5) is energised for four steps and released for four.
constexpr std::array<uint8_t, 8> TerminalSteps{0x21, 0x22, 0x24, 0x28, 0x10, 0x08, 0x04, 0x02};
// Extension board: inputs E1-E5 (bits 8-12) fill up and empty again while
// the outputs O1-O3 (bits 0-2) count through their eight states.
constexpr std::array<uint16_t, 8> ExtensionSteps{0x0100, 0x0301, 0x0702, 0x0F03, 0x1F04, 0x1E05, 0x1C06, 0x1807};

template <typename Steps>
auto stepAt(const Steps &steps, double seconds)
{
    return steps[static_cast<std::size_t>(std::max(0.0, seconds)) % steps.size()];
}

// A four-pole motor of 400 V at its base speed of 1500 rpm (50 Hz): above it
// the flux weakens; its magnetising current is 2 A, its stator resistance
// 2 ohms and its leakage reactance 20 ohms at base speed.
constexpr double PolePairs = 2;
constexpr double BaseSpeed = 1500;
constexpr double RatedVoltage = 400;
constexpr double MagnetisingCurrent = 200; // 0.01 A
constexpr double StatorOhms = 2;
constexpr double ReactanceOhmsAtBase = 20;
// The monitor counts the output frequency in steps of 1/10.2 Hz.
constexpr double FrequencyPerHz = 10.2;

struct Vector {
    double ud, uq, id, iq, flux;
};

Vector vectorOf(const MonitorState &state)
{
    if (!state.running)
        return {0, 0, 0, 0, 0};
    const double flux = 100.0 * std::min(1.0, BaseSpeed / std::max(1.0, std::fabs(state.velocity)));
    const double id = MagnetisingCurrent * flux / 100.0;
    const double iq = state.torque;
    const double speed = state.velocity / BaseSpeed;
    // Currents in 0.01 A, voltages in volts.
    const double ud = StatorOhms * id / 100.0 - ReactanceOhmsAtBase * speed * iq / 100.0;
    const double uq = RatedVoltage * speed * flux / 100.0 + StatorOhms * iq / 100.0;
    return {ud, uq, id, iq, flux};
}

}

int16_t monitorValue(int sub, const MonitorState &state)
{
    const double t = state.seconds;
    switch (sub) {
    case 0: return MonitorLast;
    case 1: case 2: case 3: case 4: {
        // The drive counts its velocity in rpm.
        const PanelBytes panel = state.fault     ? faultPanel(state.errorCode)
                                 : state.running ? speedPanel(state.velocity)
                                                 : offPanel();
        const size_t low = static_cast<size_t>(sub - 1) * 2;
        return static_cast<int16_t>(panel[low] | (panel[low + 1] << 8));
    }
    case 5: {
        const int leds = LedsDark & ~(state.running ? OperateLed : 0) & ~(state.fault ? ErrorLed : 0);
        return static_cast<int16_t>(leds | (stepAt(TerminalSteps, t) << 8) | (state.running ? 0x8000 : 0));
    }
    case 6: return clamp16(state.velocityReference);
    case 7: return state.running ? clamp16(state.velocity) : 0;
    case 9: return clamp16(1000.0 * std::sin(t * 2.0 * M_PI / 4.0));
    // Heat sink in degrees Celsius and DC bus in volts of a drive on 400 V
    // mains, the units of the temperature and voltage limits P305 and P309.
    case 10: return clamp16(40.0 + 5.0 * std::sin(t * 2.0 * M_PI / 60.0));
    case 11: return clamp16(560.0 + 4.0 * std::sin(t * 2.0 * M_PI / 2.0));
    case 12: return state.running ? clamp16(100.0 + std::fabs(state.torque) + 10.0 * std::sin(t * 2.0 * M_PI)) : 0;
    case 13: return state.running ? clamp16(std::fabs(state.velocity) / 10.0) : 0;
    case 15: return state.running ? clamp16(std::fabs(state.velocity) * PolePairs / 60.0 * FrequencyPerHz) : 0;
    case 16: return clamp16(vectorOf(state).ud);
    case 17: return clamp16(vectorOf(state).uq);
    case 18: return clamp16(vectorOf(state).id);
    case 19: return clamp16(vectorOf(state).iq);
    case 20: return clamp16(vectorOf(state).flux);
    case 24: return clamp16(500.0 + 500.0 * std::sin(t * 2.0 * M_PI / 8.0));
    case 26: return static_cast<int16_t>(stepAt(ExtensionSteps, t));
    default: return 0;
    }
}

}
