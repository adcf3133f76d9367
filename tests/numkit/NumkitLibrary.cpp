/*
 * Opens libnumkit.so once per process and hands out its routines by exported name, throwing when
 * either is missing; takeText and unitText move texts between the tests and the library's
 * length-prefixed strings.
 */
#include "NumkitLibrary.h"

#include "platform/OleString.h"

#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

NumkitLibrary &NumkitLibrary::instance()
{
    static NumkitLibrary library;
    return library;
}

NumkitLibrary::NumkitLibrary()
    : handle_(dlopen(CORVANE_BIN_DIR "/libnumkit.so", RTLD_NOW | RTLD_LOCAL))
{
    // The dlerror text is kept now, since a later dl call replaces it.
    if (!handle_)
        error_ = dlerror();
}

void *NumkitLibrary::symbol(const char *name) const
{
    if (!handle_)
        throw std::runtime_error("libnumkit.so not loaded: " + error_);
    void *entry = dlsym(handle_, name);
    if (!entry)
        throw std::runtime_error(std::string("libnumkit.so has no ") + name);
    return entry;
}

std::string takeText(char *result)
{
    if (!result) {
        ADD_FAILURE() << "no result text";
        return {};
    }
    // Owning the text from here frees it on every return below.
    const OleString::Owned owned(result);
    const std::uint32_t len = OleString::SysStringByteLen(result);
    EXPECT_LE(len, 255u);
    EXPECT_EQ(result[len], '\0');
    EXPECT_EQ(std::strlen(result), len) << "NUL inside the text";
    return std::string(result, len);
}

char *unitText(const std::string &text)
{
    return OleString::SysAllocStringByteLen(text.data(), static_cast<std::uint32_t>(text.size()));
}
