#pragma once

#include "recorder/RecorderState.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>

// One recording of the drive's two-channel recorder through its block P400
// to P407: the settings are written, P400 := 1 starts the recording, P400 is
// polled until the drive reads it back as 0, and the samples of the
// channels that are on are read from P405 and P406, sub-indexes 0 to 99.
//
// Start returns once the recorder waits: the wait is the program's own event
// loop, not a loop nested in the Start button, so nothing is left waiting
// when the main window goes. A wait ends when P400 reads 0 (the samples are
// read), on a second Stop after the stop request reached the drive, when the
// link stops or P400 leaves the poll list (a reconnection), on Actions >
// Cancel, when another window writes P400 := 0 and when the program ends
// (nothing read).
class RecorderAcquisition : public QObject {
    Q_OBJECT
public:
    // What a recording needs of the drive link. Reads and writes tell the
    // user about a failure themselves, unless the link stopped under them.
    class Link {
    public:
        virtual ~Link() = default;
        // A 2-byte value at sub-index 0.
        virtual bool Write(int16_t object, int32_t value) = 0;
        // The signed 16-bit reading of a parameter.
        virtual bool Read(int16_t object, int16_t subIndex, int32_t &value) = 0;
        virtual void AddPoll(int16_t object) = 0;
        // Drops this recording's reference; an entry that is gone already
        // (a reconnection empties the poll list) is left alone.
        virtual void RemovePoll(int16_t object) = 0;
        virtual bool Polled(int16_t object) const = 0;
        virtual void SetPolling(bool on) = 0;
        virtual bool LinkOpen() const = 0;
        // Another read or write is outstanding, or a user's command or a
        // start of the motor is under way: the engine takes one at a time.
        virtual bool Pending() const = 0;
        // The progress window at percent (negative hides it).
        virtual void ShowProgress(int percent, const QString &caption) = 0;
    };

    // What a recording needs of the recorder window.
    class Screen {
    public:
        virtual ~Screen() = default;
        // Gathers the settings from the controls into the state; False after
        // the warning of a wrong entry.
        virtual bool GetRecSettings() = 0;
        virtual void ShowRecState(int16_t state, int16_t percent) = 0;
        // The samples just read: converted, listed and drawn. False when
        // they could not be converted (told), and nothing of them is shown.
        virtual bool ShowRecording() = 0;
    };

    // The states shown in the window's lamp.
    enum RecState : int16_t { Idle = 0, Loading = 1, Wait = 2, Reading = 3, Ready = 4 };

    // How often a running wait looks at the link, Cancel and the program's end.
    static constexpr int WaitCheckMs = 50;

    RecorderAcquisition(RecorderState &state, Screen &screen, Link &link, QObject *parent = nullptr);
    ~RecorderAcquisition() override;

    // The link of the program's communication object gRS232 and its progress
    // window.
    static Link &DriveLink();

    // The Start button: a second start while one runs only beeps.
    void StartRecorder();
    // The Stop button during the wait: the first asks the drive to stop (the
    // samples are read once it has); once that request is with the drive, a
    // second ends the wait without reading. At any other time it beeps.
    void StopRecorder();

    // The value router: P400 read 0, the drive finished the recording.
    void setRecorderStopped(bool value);
    bool RecorderStopped() const { return fRecorderStopped; }
    // The value router: the program wrote value to P400, taken or maybe
    // taken. A 0 written while the recorder waits abandons the recording:
    // the drive reads 0 afterwards as after one it finished, but holds no
    // samples of it. The wait ends without reading: the lamp shows Idle.
    void RecorderCommandWritten(int32_t value);

    // A recording runs, from Start to its end.
    bool Busy() const { return fBusy; }
    bool Waiting() const { return m_waiting; }

private:
    // The wait's timer and the router's news: errors are reported here.
    void CheckWait();
    void CheckWaitEnd();
    void EndWait(bool readSamples);
    void FinishRecording();
    bool ReadRecValues();
    // The recording ended with nothing read.
    void BackToIdle();
    // The link that was open stopped during the sequence: its device
    // vanished (told once already) or the user stopped communication; the
    // sequence's own failure is then no news.
    bool LinkStoppedMeanwhile(bool linkWasOpen) const;

    RecorderState &m_state;
    Screen &m_screen;
    Link &m_link;
    QTimer m_waitTimer;
    // False once this object is gone; every blocking call may unload the
    // window (the program ending), so each is followed by a look at it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    bool fRecorderStopped = false;
    bool fBusy = false;
    bool fStopSent = false;
    bool fAbortWait = false;
    bool fAbandoned = false;
    bool m_waiting = false;
    bool m_stopRunning = false;
};
