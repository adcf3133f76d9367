/*
 * Defines gConfigWindows, the global WindowRegistry of ConfigWindow objects.
 */
#include "params/ConfigWindow.h"

WindowRegistry<ConfigWindow> gConfigWindows;
