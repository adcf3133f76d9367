#pragma once

#include <functional>

// Body runs in a forked child, as the program meets a file system that
// refuses it; the result is body's result, 0-255, or -1 when the child did
// not end by itself. Whatever body leaves on disk is there for the parent to
// check; body should report through its result, not through test macros.

// A full disk: the child's files may not grow beyond limitBytes, so a write
// past the limit fails (EFBIG; SIGXFSZ is ignored, as a program on a full
// disk is not killed either).
int runWithFileSizeLimit(long limitBytes, const std::function<int()> &body);

// Permissions as a user meets them: the child holds no capabilities, so a
// super-user (as in a container) meets a file's and a folder's permissions
// as their owner does.
int runWithoutPrivileges(const std::function<int()> &body);
