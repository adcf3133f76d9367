#pragma once

#include <functional>

// A full disk as the program meets it: body runs in a forked child whose
// files may not grow beyond limitBytes, so a write past the limit fails
// (EFBIG; SIGXFSZ is ignored, as a program on a full disk is not killed
// either). The result is body's result, 0-255, or -1 when the child did not
// end by itself. Whatever body leaves on disk is there for the parent to
// check; body should report through its result, not through test macros.
int runWithFileSizeLimit(long limitBytes, const std::function<int()> &body);
