/*
 * Numkit: the number-format library (libnumkit.so).
 *
 * Raw drive values of a given bit width to text and back, scaling by an
 * attribute record, tab expansion and compression, and splitting and joining
 * of 32-bit words, 16-bit words and bytes. The library keeps no state; every
 * routine may be called at any time, in any order.
 *
 * The program loads the library by name at run time and looks each routine up
 * with dlsym(); the declarations below give the types to cast to.
 *
 * Conventions
 * - Bit width `bits`: the value mask is 0xFFFFFFFF >> ((32 - bits) mod 32),
 *   so 0 and 32 both mean all 32 bits and other counts wrap modulo 32; the
 *   sign bit is bit (bits - 1) mod 32.
 * - Text in: a NUL-terminated string of Windows-1252 bytes. A null pointer
 *   reads as the empty text.
 * - Text out: a newly allocated length-prefixed string of Windows-1252 bytes,
 *   at most 255 characters. The char* addresses the first character; the 4
 *   bytes before it hold the number of characters as an unsigned 32-bit
 *   number in native byte order; a NUL follows the characters. The caller
 *   owns it and frees it with OleString::SysFreeString (platform/OleString.h),
 *   which is free((char *)text - 4): the block comes from the C library's
 *   malloc of the process. Null only when memory ran out.
 * - Numbers are written and read in the C locale whatever the process locale
 *   says; hexadecimal digits are lower-case.
 */
#ifndef NUMKIT_NUMKIT_H
#define NUMKIT_NUMKIT_H

#include <stdint.h>

#if defined(__GNUC__)
#define NQ_EXPORT __attribute__((visibility("default")))
#else
#define NQ_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result of the parsing routines. */
typedef int16_t NumStatus;
#define NUM_ACCEPTED 0
#define NUM_SYNTAX_ERROR 1   /* the caller's value is left as it was */
#define NUM_OUT_OF_RANGE 2   /* outside the bit width; the masked value is stored */
#define NUM_CLIPPED_MAX 3    /* replaced by the maximum (NQ_VarAttrLimit only) */
#define NUM_CLIPPED_MIN 4    /* replaced by the minimum (NQ_VarAttrLimit only) */

/* Number type of NQ_NumToStr, NQ_NumToFloat and NQ_StrToNum; any other value
 * means the 32 bits hold a single-precision number. */
#define NUM_TYPE_UNSIGNED 0
#define NUM_TYPE_SIGNED 1
#define NUM_TYPE_HEX 2
#define NUM_TYPE_SINGLE 3

/* Attribute record of the NQ_VarAttr routines; the library only reads it.
 *
 * Natural alignment on a 64-bit platform, 40 bytes, aligned to 8:
 *
 *   offset size field
 *        0    4 Reserved0  not used by the library
 *        4    2 Flags      kind in bits 2-4 (Flags & VARATTR_KIND_MASK);
 *                          0x40 the raw value is signed; 0x80 append the
 *                          hexadecimal form; other bits not used
 *        6    2 Decimals   decimals of the percent, linear and reciprocal
 *                          kinds (below 0 counts as 0, above 20 as 20)
 *        8    4 Factor     scale factor
 *       12    4 (padding)
 *       16    8 Unit       unit text as a length-prefixed string (see Text
 *                          out above), or null
 *       24    4 Min        lower limit (raw)
 *       28    4 Max        upper limit (raw); the 100 % value of the percent
 *                          kind
 *       32    4 Offset     added to the raw value before scaling
 *       36    2 Bits       bit width of the raw value
 *       38    2 Reserved1  not used by the library
 */
typedef struct VarAttr {
    int32_t Reserved0;
    int16_t Flags;
    int16_t Decimals;
    float Factor;
    const char *Unit;
    int32_t Min;
    int32_t Max;
    int32_t Offset;
    int16_t Bits;
    int16_t Reserved1;
} VarAttr;

#define VARATTR_KIND_MASK 0x1C
#define VARATTR_ONOFF 0
#define VARATTR_SIGNED_KIND 4
#define VARATTR_UNSIGNED 8
#define VARATTR_HEX 12
#define VARATTR_PERCENT 16
#define VARATTR_LINEAR 20
#define VARATTR_RECIPROCAL 24
#define VARATTR_INVALID 28
#define VARATTR_SIGNED_RAW 0x40
#define VARATTR_SHOW_HEX 0x80

/* Tabs: expand to blanks (tab stops every 8 columns) / compress runs of
 * blanks that end on a tab stop. At most 255 characters in and out. oem != 0:
 * expand converts the result CP850 -> Windows-1252, compress converts it
 * Windows-1252 -> CP850. */
NQ_EXPORT char *NQ_RemoveTabs(const char *text, int16_t oem);
NQ_EXPORT char *NQ_SetTabs(const char *text, int16_t oem);

/* Raw value of width bits as text: unsigned decimal, signed decimal with
 * explicit sign, "0x" and lower-case digits, or a single-precision number
 * ("%.1f" for 0.1 <= |v| < 1000, else "%.3e" with a three-digit exponent,
 * "inf", "-inf", "nan"). A null value reads as 0. */
NQ_EXPORT char *NQ_NumToStr(int32_t *value, int16_t type, int16_t bits);
NQ_EXPORT double NQ_NumToFloat(int32_t value, int16_t type, int16_t bits);
NQ_EXPORT int32_t NQ_MaxValue(int16_t bits);
/* Text to raw value. A text whose number exceeds 32 bits gives
 * NUM_OUT_OF_RANGE and stores 0xFFFFFFFF (or -2^31 for a negative text),
 * masked. A null value gives NUM_SYNTAX_ERROR. */
NQ_EXPORT NumStatus NQ_StrToNum(const char *text, int32_t *value, int16_t type, int16_t bits);

/* Attribute-record scaling. A null attr gives the empty text, 0.0 or
 * NUM_SYNTAX_ERROR. */
NQ_EXPORT char *NQ_VarAttrString(int32_t value, const VarAttr *attr);
NQ_EXPORT double NQ_VarAttrFloat(int32_t value, const VarAttr *attr);
NQ_EXPORT NumStatus NQ_VarAttrNum(const char *text, int32_t *value, const VarAttr *attr);
NQ_EXPORT NumStatus NQ_VarAttrLimit(int32_t *value, const VarAttr *attr);

/* Words: no range checks; 16-bit arguments use their low 16 bits. */
NQ_EXPORT int16_t NQ_GetHIntFromLong(int32_t x);
NQ_EXPORT int16_t NQ_GetLIntFromLong(int32_t x);
NQ_EXPORT int32_t NQ_GetLongFromHLInt(int16_t hi, int16_t lo);
NQ_EXPORT int16_t NQ_GetHByteFromInt(int16_t x);
NQ_EXPORT int16_t NQ_GetLByteFromInt(int16_t x);
NQ_EXPORT int16_t NQ_GetIntFromHLByte(int16_t hi, int16_t lo);
NQ_EXPORT float NQ_GetSingleFromLong(int32_t x);
NQ_EXPORT int32_t NQ_GetLongFromSingle(float x);

#ifdef __cplusplus
}
#endif

#endif /* NUMKIT_NUMKIT_H */
