#pragma once

// The two 8-bit code pages the drive's files and the line's texts use:
// Windows-1252 ("ANSI") for description, parameter and list files, and CP850
// ("OEM") for texts that come from a DOS-era tool chain.
//
// Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined; like
// Windows itself we map them to the C1 control points U+0081 ... U+009D, so
// every byte survives a round trip through Unicode.
//
// A character with no counterpart in the target code page becomes '?'. We
// chose this over a best-fit guess (box drawing as '+', '-' and the like): a
// '?' is visibly a loss, a guess can pass for real content.
//
// Plain C++ without Qt: libnumkit.so is built from this file as well.
namespace CodePage {

char16_t ansiToUnicode(unsigned char b);
// '?' when Windows-1252 has no such character (surrogates included).
unsigned char unicodeToAnsi(char16_t c);
// CP850 -> Windows-1252; '?' where Windows-1252 has no counterpart.
unsigned char oemToAnsi(unsigned char b);
// Windows-1252 -> CP850; '?' where CP850 has no counterpart.
unsigned char ansiToOem(unsigned char b);

} // namespace CodePage
