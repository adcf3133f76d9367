#include "params/windows/ConfigWindow.h"

WindowRegistry<ConfigWindow> gConfigWindows;
