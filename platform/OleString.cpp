/*
 * Allocates one malloc block holding a 4-byte length, the characters and a trailing NUL, and hands
 * out the address just past the length; reading the length and freeing both step back over that
 * prefix.
 */
#include "platform/OleString.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

} // namespace

namespace OleString {

char *SysAllocStringByteLen(const char *bytes, std::uint32_t len)
{
    // For len 3 the block is 4 + 3 + 1 = 8 bytes, and the returned pointer sits 4 bytes in.
    auto *block = static_cast<char *>(std::malloc(kPrefix + std::size_t(len) + 1));
    if (!block)
        return nullptr;
    std::memcpy(block, &len, kPrefix);
    char *text = block + kPrefix;
    if (bytes)
        std::memcpy(text, bytes, len);
    else
        std::memset(text, 0, len);
    text[len] = '\0';
    return text;
}

std::uint32_t SysStringByteLen(const char *s)
{
    if (!s)
        return 0;
    std::uint32_t len;
    std::memcpy(&len, s - kPrefix, kPrefix);
    return len;
}

void SysFreeString(char *s)
{
    if (s)
        std::free(s - kPrefix);
}

} // namespace OleString
