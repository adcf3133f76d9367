#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The number texts of the remote-control screens. Drive-profile objects go
// on the wire with an explicit length of 1, 2 or 4 bytes; 1- and 2-byte
// objects come back unsigned, 4-byte objects signed. These routines turn
// such values into the texts the screens show and the texts the user types
// back into values, and never drop digits: a value that does not fit a
// field's length is refused, not cut to its low bytes.
namespace RemoteNumbers {

// A typed value: decimal digits with an optional sign and blanks around
// them, in the user's number format (a fraction rounds to the nearest whole
// number, halves to even), within the signed 32-bit range; or "&H" and one to
// eight hexadecimal digits, read unsigned and above 0x7FFFFFFF as the 32-bit
// two's complement. Anything else, the empty text included, is no number.
std::optional<int32_t> NumberText(const QString &text);

// The signed reading of a value of length bytes as the drive sent it: 1- and
// 2-byte values of 2^(8 x length - 1) and more count down from 0; 4-byte
// values are already signed.
int32_t SignedReading(int32_t value, int16_t length);

// The text of a value read back from the drive into a field: the signed
// reading in decimal, or two upper-case hexadecimal digits per byte of
// length without prefix.
QString ReadBackText(int32_t value, int16_t length, bool hexadecimal);

// The text of a settings field of length bytes as the drive returns its
// value: 1- and 2-byte values unsigned (a value written as -1 in 2 bytes
// reads 65535), 4-byte values signed.
QString SettingText(int32_t value, int16_t length);

// The text a field of length bytes shows in the other base when the user
// switches between hexadecimal and decimal. To decimal: the hexadecimal
// digits as the two's complement of 16 bits (fields of 1 or 2 bytes) or 32
// bits, so FFFF in a 2-byte field is -1 and FF in a 1-byte field 255. To
// hexadecimal: 2 x length digits. Empty when the text does not convert or
// its value needs more bytes than the field has (the field then keeps its
// text, so a hexadecimal field never loses digits).
std::optional<QString> HexToDecimalText(const QString &text, int16_t length);
std::optional<QString> DecimalToHexText(const QString &text, int16_t length);

// The actual position in the positioning screen's three formats.
enum PositionFormat : int16_t { SignedDecimal = 0, UnsignedDecimal = 1, Hexadecimal = 2 };
QString PositionText(int32_t value, int16_t format);

} // namespace RemoteNumbers
