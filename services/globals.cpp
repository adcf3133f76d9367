/*
 * Defines the shared globals declared in globals.h, and a reset that returns each one to its start
 * value. Almost all start at zero, false or empty. gChangedParObj starts at -1, meaning no object
 * is pending, and resetGlobals puts it back to -1 as well.
 */
#include "services/globals.h"

bool gOnline;
bool gMaintMode;
bool gAbort;
bool gSuspendUpdates;
bool gStarting;
bool gTerminating;
int32_t gNodeAdr;
int32_t gCommPort;
int32_t gBaudrate;
int32_t gPollInterval;
int32_t gCommState;
int32_t gChangedParObj = -1;
bool gFeedbackConnected;
int32_t gSwVersion;
std::array<int32_t, 31> gP1031Values;
uint32_t gOpenWindows;
QString gIniFile;
int32_t gLanguage;
float gMmPerRev;
bool gNoWatchWarn;
int16_t gMainWindowState;

void resetGlobals()
{
    gOnline = false;
    gMaintMode = false;
    gAbort = false;
    gSuspendUpdates = false;
    gStarting = false;
    gTerminating = false;
    gNodeAdr = 0;
    gCommPort = 0;
    gBaudrate = 0;
    gPollInterval = 0;
    gCommState = 0;
    gChangedParObj = -1;
    gFeedbackConnected = false;
    gSwVersion = 0;
    gP1031Values.fill(0);
    gOpenWindows = 0;
    gIniFile.clear();
    gLanguage = 0;
    gMmPerRev = 0.0f;
    gNoWatchWarn = false;
    gMainWindowState = 0;
}
