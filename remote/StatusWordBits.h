#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// The sixteen bits of the CiA 402 status word (object 0x6041) as the
// status-word window names them. Bits 12 and 13 mean what the mode of
// operation (0x6061) makes them mean; the texts are the drive profile's and
// the same in every language.
namespace StatusWordBits {

inline constexpr int Count = 16;

// The text beside bit 0 to 15 while the drive reports mode (bits other than
// 12 and 13 do not depend on it). A mode without texts of its own, and the
// window before any mode arrived, name bits 12 and 13 "Oper. Mode Specif.".
QString BitText(int bit, int32_t mode);

// A lit lamp is green, a dark one grey.
QColor LampColor(int32_t word, int bit);

inline const QColor Green(0, 255, 0);
inline const QColor Red(255, 0, 0);
inline const QColor Grey(128, 128, 128);

} // namespace StatusWordBits
