/*
 * One pointer holds the installed windows; install overwrites it, instance returns it.
 */
#include "comm/CommWindows.h"

namespace {
CommWindows *installed = nullptr;
}

CommWindows *CommWindows::instance()
{
    return installed;
}

void CommWindows::install(CommWindows *windows)
{
    installed = windows;
}
