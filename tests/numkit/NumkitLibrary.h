#pragma once

// libnumkit.so loaded by name from the program folder, as the program loads
// it, with each routine looked up by its exported name.

#include "numkit/numkit.h"

#include <gtest/gtest.h>

#include <string>

class NumkitLibrary {
public:
    static NumkitLibrary &instance();

    // Throws std::runtime_error when the library or the name is missing.
    void *symbol(const char *name) const;

private:
    NumkitLibrary();
    void *handle_;
    std::string error_;
};

// The exported routine of that name, typed by its declaration in numkit.h.
#define NQ(name) (reinterpret_cast<decltype(&name)>(NumkitLibrary::instance().symbol(#name)))

// A result text as a string, after checking its length prefix and
// terminating NUL and freeing it with the program's own free routine.
std::string takeText(char *result);

// A unit text in the library's length-prefixed form; freed by the caller.
char *unitText(const std::string &text);
