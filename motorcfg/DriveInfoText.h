#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// How the drive information window writes the drive's identity and
// counters: texts only, no drive access. A text made of two parameters is
// none, shown as not read, while either is not read (none).
namespace DriveInfoText {

// The serial number of its two four-digit parts (P244, P245): each part at
// least four digits with leading zeros, a negative part with its minus sign
// before its digits, the two written one after the other.
std::optional<QString> SerialNumber(std::optional<int32_t> leading, std::optional<int32_t> trailing);

// The software version as the parameter list shows P243, with only its
// first decimal comma turned into a point: a version reads the same in every
// language.
QString SoftwareVersion(const QString &formattedP243);

// An on-time counter of two parameters: (thousands x 10000 + rest) / 10^digits
// hours, digits being the decimals of the rest, in the user's number format
// with one decimal and " h".
std::optional<QString> OnTime(std::optional<int32_t> thousands, std::optional<int32_t> rest, int16_t digits);

} // namespace DriveInfoText
