#pragma once

#include <cstdint>
#include <memory>

// Length-prefixed byte strings, the form in which libnumkit.so hands back its
// texts: the pointer addresses the first character, the 4 bytes before it
// hold the number of characters (unsigned 32-bit, native byte order) and a
// NUL follows the characters.
//
// The block comes from the C library's malloc. libnumkit.so compiles its own
// copy of this file, and the program frees the library's results with the
// copy in corvane_platform: both copies reach the one malloc/free of the
// process, so either frees what the other allocated.
//
// Plain C++ without Qt.
namespace OleString {

// A copy of len bytes from bytes, or len NULs when bytes is null; null when
// memory runs out.
char *SysAllocStringByteLen(const char *bytes, std::uint32_t len);
// The number of characters; 0 for null.
std::uint32_t SysStringByteLen(const char *s);
// Null is allowed.
void SysFreeString(char *s);

struct Free {
    void operator()(char *s) const noexcept { SysFreeString(s); }
};
using Owned = std::unique_ptr<char, Free>;

} // namespace OleString
