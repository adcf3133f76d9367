/*
 * Gives each status-word bit its window text and lamp colour: bits 0 to 11, 14 and 15 have fixed
 * texts, while bits 12 and 13 are looked up by mode of operation, with a generic text as fallback.
 */
#include "remote/StatusWordBits.h"

#include <array>

namespace StatusWordBits {

namespace {

// The null entries at 12 and 13 are never read, since BitText sends those bits to ModeSpecific;
// .at throws for a bit outside 0 to 15.
constexpr std::array<const char *, Count> FixedTexts{
    "0: Ready to Switch On", "1: Switched On",     "2: Operation Enabled",       "3: Fault",
    "4: Voltage Enabled",    "5: NO Quick Stop",   "6: Switch On Disabled",      "7: Warning",
    "8: Manufact. Specific", "9: Remote",          "10: Target Reached",         "11: Internal Limit Active",
    nullptr,                 nullptr,              "14: Manufact. Specific",     "15: Manufact. Specific",
};

// Bits 12 and 13 by mode of operation.
struct ModeTexts {
    int32_t mode;
    const char *bit12;
    const char *bit13;
};
constexpr std::array<ModeTexts, 6> ModeSpecific{{
    {1, "12: Set-point Ack.", "13: Following Error"},      // profile position
    {2, "12: [reserved]", "13: [reserved]"},               // velocity
    {3, "12: Speed", "13: Max Slippage Err."},             // profile velocity
    {4, "12: [reserved]", "13: [reserved]"},               // profile torque
    {6, "12: Homing Attained", "13: Homing Error"},        // homing
    {7, "12: IP Mode Active", "13: [reserved]"},           // interpolated position
}};

} // namespace

QString BitText(int bit, int32_t mode)
{
    if (bit != 12 && bit != 13)
        return QString::fromLatin1(FixedTexts.at(static_cast<size_t>(bit)));
    // The first row whose mode matches wins; mode 5, or any mode not listed, falls through to the
    // generic texts.
    for (const ModeTexts &row : ModeSpecific) {
        if (row.mode == mode)
            return QString::fromLatin1(bit == 12 ? row.bit12 : row.bit13);
    }
    return bit == 12 ? QStringLiteral("12: Oper. Mode Specif.") : QStringLiteral("13: Oper. Mode Specif.");
}

QColor LampColor(int32_t word, int bit)
{
    // For example, word 0x0400 and bit 10 give mask 0x400, which is set, so the lamp is green.
    return (word & (int32_t(1) << bit)) != 0 ? Green : Grey;
}

} // namespace StatusWordBits
