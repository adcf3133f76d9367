/*
 * Defines the program-wide registries of online and configuration windows.
 */
#include "shell/WindowRegistry.h"

WindowRegistry<OnlineWindow> gOnlineWindows;
WindowRegistry<ConfigWindow> gConfigWindows;
