#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The program-wide state that several subsystems share. Objects owned by one
// subsystem (the parameter set, the communication object, the registries)
// are declared in that subsystem's own headers.

extern bool gOnline;              // a drive is connected
extern bool gMaintMode;           // maintenance mode is on
extern bool gAbort;               // a long drive operation is to stop
extern bool gSuspendUpdates;      // window updates suspended during an upload
extern bool gStarting;            // the start procedure is running
extern bool gTerminating;         // the program is ending

extern int32_t gNodeAdr;          // serial settings: node address,
extern int32_t gCommPort;         // COM port number,
extern int32_t gBaudrate;         // baud rate,
extern int32_t gPollInterval;     // poll interval in ms

extern int32_t gCommState;        // last link state: -1 answers, 0 stopped, 1 time-out, 2 started
extern int32_t gChangedParObj;    // object index P999 reported, being polled once; -1 none
extern bool gFeedbackConnected;   // an encoder is connected
extern int32_t gSwVersion;        // drive software version (P243)
extern std::array<int32_t, 31> gP1031Values;  // monitor object 0x2407, sub-index 0..30
extern uint32_t gOpenWindows;     // online windows shown: bit n = toolbar button n
extern QString gIniFile;          // settings-file name
extern int32_t gLanguage;         // 1 English, 2 German, 0 undecided
extern float gMmPerRev;           // mm of linear travel per revolution, 0 = unknown
extern bool gNoWatchWarn;         // the user declined further watch warnings
extern int16_t gMainWindowState;  // main window state from the settings file: 0 normal, 2 maximized

// Puts every value above back to its state before start-up (for tests).
void resetGlobals();
