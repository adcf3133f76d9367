#pragma once

#include "support/VirtualDrive.h"

#include <QString>
#include <functional>

// One drive test's link to the virtual drive, brought up the same way for
// every drive test: the drive started (description file, node, rate, line
// time, faults), the program state reset, the value router and parameter
// look-up installed, a parameter set (read from a description file of the
// program folder, or left empty for the test to fill), the drive-profile
// object cache, the communication object open at the drive's node and rate,
// the status word (and P999 when asked) polled and the first answers in.
//
//     DriveSession session({.loadSet = 12});
//     ASSERT_TRUE(session.start()) << session.errorString().toStdString();
//     session.drive().command("keypad P1 20");
//
// stop() (also run by the destructor) closes the link, ends the drive and
// resets the program state.
class DriveSession {
public:
    struct Options {
        VirtualDrive::Options drive;   // the drive's description file, node, rate, faults...
        int loadSet = -1;              // parameter set read from the program folder; -1: an empty set
        std::function<void()> fillParamSet;  // adds the test's own parameters before the link opens
        bool initializeValues = true;  // a loaded set holds the drive's start values (its defaults)
        int language = 1;              // the text language of the program and of the loaded set
        int pollInterval = 50;         // gPollInterval in ms
        int answerTimeoutMs = 100;     // the engine's answer time-out; 0 keeps the engine's own
        bool pollStatusWord = true;    // poll 0x6041 as every connection does
        bool pollP999 = false;         // and P999, as a connection of the program does
        bool waitForAnswers = true;    // start() returns once answers arrive (gCommState -1)
        bool readStatusWord = false;   // read 0x6041 once, as the OFF-state check judges it
    };

    // The sample parameter set 12 served by the drive and loaded in the
    // program as the configuration windows' tests want it: the program's
    // cache holds the description file's values until a window reads the
    // drive's, nothing is polled, and the status word is read once.
    static Options SampleSet(int baud);

    DriveSession();
    explicit DriveSession(const Options &options);
    ~DriveSession();
    DriveSession(const DriveSession &) = delete;
    DriveSession &operator=(const DriveSession &) = delete;

    // False with errorString() when a step failed.
    bool start();
    void stop();

    VirtualDrive &drive() { return m_drive; }

    // Reads a parameter from the drive into the program's cache, as a
    // window's read does; a refused read fails the calling test.
    static void readParameter(int number);
    // The drive holds value in a parameter, and so does the program's cache.
    void given(int number, int value);
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &why);

    Options m_options;
    VirtualDrive m_drive;
    QString m_error;
    bool m_started = false;
};
