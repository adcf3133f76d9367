#include "params/windows/ConfigWindow.h"

WindowRegistry<ConfigWindow, QVector<ParRange>> gConfigWindows;
