#pragma once

#include "comm/clsTelegrDataV2.h"
#include "comm/TelegramFrame.h"
#include "platform/SerialControl.h"
#include "platform/TimerControl.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class TLCommEvents;

// The master side of the drive protocol: one telegram in flight, chosen
// from a single request slot, a pending reset of the changed-parameter
// register P999 and a cyclic poll list; answer time-out and resends;
// two-stage receive (header, then the announced body); the telegram rate;
// and blocking reads and writes that keep the user interface alive while
// they wait. Reports go to a TLCommEvents (the communication object).
//
// The user's commands to the drive (Stop, Shut Down, Quit Error, Set Mode)
// own the line: the engine holds it for a command that waits for the call
// in flight (HoldLine), so that once the attempt on the wire ends the
// command's request is the next telegram, before any retry, poll, P999
// reset or queued call; what it interrupted goes on afterwards. A start of
// the motor never goes out behind a command (TakeBackStarts).
//
// The engine owns its serial port and its three timers (poll, telegram
// rate, answer time-out) and wires their events to its four event entries.
class clsTLComm {
public:
    struct Controls {
        std::unique_ptr<SerialControl> port;
        std::unique_ptr<TimerControl> poll;
        std::unique_ptr<TimerControl> stat;
        std::unique_ptr<TimerControl> timeOut;
    };
    // The serial port over the real device and three interval timers.
    static Controls StandardControls();

    explicit clsTLComm(TLCommEvents &events, Controls controls = StandardControls());
    ~clsTLComm();
    clsTLComm(const clsTLComm &) = delete;
    clsTLComm &operator=(const clsTLComm &) = delete;

    // Asks for 0xFFFF to be written to P999 with the next free telegram.
    void Reset999();
    void Test() {}
    // Opens (or reopens) the link; raises the port's error after stopping.
    bool StartComm();
    void StopComm();

    // The event entries: the port's event and the three timer ticks.
    void objSerComm_OnComm();
    void objTimerPoll_Timer();
    void objTimerStat_Timer();
    void objTimerTimeOut_Timer();

    // The baud rate: the port's Settings before the first ",".
    int32_t BaudRate() const;
    void setBaudRate(int32_t baud);
    int16_t CommPort() const;
    void setCommPort(int16_t port);
    // 0 link closed; 1 value interface; 2 telegram interface. Setting 1 or 2
    // (re)starts the link; another level while open raises "Communication
    // running!"; any other value stops it.
    int16_t Level() const { return m_level; }
    void setLevel(int16_t level);
    int16_t MaxRetry() const { return m_maxRetry; }
    void setMaxRetry(int16_t retries) { m_maxRetry = retries; }
    // Negative: no cyclic polling; 0: continuous; n: a poll cycle every n ms
    // (at most 65535, else "Maximum Polling Interval = 65535ms" is raised).
    int32_t PollInterval() const { return m_pollInterval; }
    void setPollInterval(int32_t ms);
    bool ErrorCodeEnabled() const { return m_errorCodeEnabled; }
    void setErrorCodeEnabled(bool on) { m_errorCodeEnabled = on; }
    // Messaging bits: 0x0001 plain texts, 0x0002 telegram dumps,
    // 0x1000 port events, 0x2000 raw dumps.
    int16_t Messaging() const { return m_messaging; }
    void setMessaging(int16_t mask) { m_messaging = mask; }
    int16_t TimeOutInterval() const { return m_timeOutInterval; }
    void setTimeOutInterval(int16_t ms) { m_timeOutInterval = ms; }

    // A waiting call ends as failed.
    void Cancel();

    // Telegram interface (level 2): sends without waiting; every accepted
    // answer comes through Event_TelegramReceived.
    bool SendTelegram(int16_t Slave, int16_t BlkId, int32_t Object, int16_t SubIndex, QByteArray &ServData,
                      int16_t &SDLength, const QByteArray &ProcData, int16_t PDLength, bool EnableRetry);
    // Writes Data(0..Length-1) to the port as they are.
    bool SendData(const QByteArray &Data, int16_t Length);

    // Appends a poll entry (Mode is its BLK_ID; the program uses 1, SDO
    // read). False for a node outside 1-127. IDs are never used twice.
    bool AddPollItem(int16_t Slave, int16_t Mode, int32_t Object = 0, int16_t SubIndex = 0, int32_t *ID = nullptr);
    // ID not 0: that entry; ID 0 and Slave above 0: every entry of the node;
    // else all. False when the ID is not in the list.
    bool RemovePollItem(int32_t ID = 0, int16_t Slave = 0);

    // The blocking calls (value interface, level 1). They wait for the
    // answer while the message loop runs; False on refusal or failure, with
    // the CommAbortCode in Value/Data and Length 4 when ErrorCodeEnabled.
    bool ReadValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength);
    bool WriteValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength);
    bool ReadData(int16_t Slave, int32_t Object, int16_t SubIndex, QByteArray &Data, int16_t &Length);
    bool WriteData(int16_t Slave, int32_t Object, int16_t SubIndex, QByteArray &Data, int16_t &Length);
    bool ReadProcessData(int16_t Slave, QByteArray &Data, int16_t &Length);
    bool WriteProcessData(int16_t Slave, QByteArray &Data, int16_t &Length);
    // Sends process data to node 0 without waiting for an answer.
    bool SendBroadcast(int16_t BlkId, QByteArray &Data, int16_t &Length);
    // Part of the engine's interface that does nothing.
    bool TransmitTelegram() { return false; }
    // 0: forget every learnt process-data length; 1-127: that node's.
    void ClearProcessData(int16_t iSlave = 0);

    // A request of the value or data interface is queued, in flight,
    // answered and not yet collected, or interrupted by a user's command.
    bool CommPending() const { return (m_flags & FlagsRequest) != 0; }
    // The last blocking call failed on the drive's error answer: the drive
    // got the request and refused it, whatever its abort code.
    bool LastCallRefused() const { return m_lastCallRefused; }

    // What the next blocking call is; the call takes the mark.
    enum class Call {
        Plain,
        // A request of a user's command: it goes before poll retries and
        // passes a held line.
        UserCommand,
        // A step before a start of the motor, and a start or enable
        // controlword: taken back while queued, and never sent again, once
        // a start was cancelled.
        StartStep,
        StartWord,
    };
    void MarkNextCall(Call kind) { m_nextCall = kind; }
    // A user's command was given, a start screen closed or the program
    // ends: a start step or start word queued and not yet sent is taken back
    // (its call fails with CommAbortCode::TakenBack), a start step on the
    // wire ends with its attempt (taken back too), and a start word on the
    // wire ends with its attempt (unanswered, it fails as timed out: the
    // drive may have taken it).
    void TakeBackStarts();
    // On: a user's command waits for the call in flight. The attempt on the
    // wire ends as it will; then nothing goes out but the command's own
    // requests: a poll or P999 reset whose attempt went unanswered is resent
    // later, and a waiting call whose attempt went unanswered, or that was
    // still queued, is interrupted: the engine raises Event_LineFree from
    // the call's wait (the command runs there) and then goes on with the
    // call's retries. Off: the line is free again; what waited for it goes
    // out from the event loop, after the command's first request.
    void HoldLine(bool on);

    // The byte routines of the protocol.
    static uint8_t GetChecksum(const QByteArray &bytes);
    // The n least significant bytes of value, least significant first (at
    // most 4; none for n <= 0).
    static QByteArray LongToStr(int32_t value, int16_t n);
    // The first n bytes, least significant first: 1-3 bytes unsigned, 4
    // signed, none 0; more than 4 raise an overflow error.
    static int32_t StrToLong(const QByteArray &bytes, int16_t n);
    // Elements 0..n-1; n of 0 gives one element holding 0.
    static void StrToBytes(const QByteArray &bytes, int16_t n, QByteArray &out);
    static QByteArray BytesToStr(const QByteArray &bytes, int16_t n);
    static void LongToBytes(int32_t value, int16_t n, QByteArray &out);
    static QString HexDump(const QByteArray &bytes);
    static QString MismatchText(const QString &field, int value, int expected);
    static QString CommEventText(int16_t event);

private:
    enum Flag : int {
        FlagQueued = 1,
        FlagInFlight = 2,
        FlagAnswered = 4,
        FlagPoll = 8,
        FlagResetRequested = 16,
        FlagResetInFlight = 32,
        // The waiting call must let a user's command go first: its request
        // is parked and resent afterwards.
        FlagInterrupted = 64,
        // The waiting call's request was taken back before it was sent.
        FlagTakenBack = 128,
        FlagsSending = FlagInFlight | FlagPoll | FlagResetInFlight,
        FlagsRequest = FlagQueued | FlagInFlight | FlagAnswered | FlagInterrupted | FlagTakenBack,
    };
    enum TransferState : int { Running = 0, Cancelled = 1, Ending = 2, Stopped = 4, Failed = 8 };
    enum class Ready { Value, Data };
    struct Outcome {
        bool ok = false;
        int32_t code = 0;
        std::shared_ptr<clsTelegrDataV2> answer;
        bool engineGone = false;  // the engine was destroyed during the wait
    };

    // A request of a blocking call with what the engine knows of it: its
    // kind, the start epoch it was made in, and for one resent after an
    // interruption the retry it is at and the frame it went out with.
    struct Request {
        std::shared_ptr<clsTelegrDataV2> record;
        Call kind = Call::Plain;
        uint32_t epoch = 0;
        int retry = 0;
        QByteArray frame;
    };
    // A poll or P999 reset whose attempt went unanswered while the line was
    // the user's: resent (as the retry it is at) once the line is free.
    struct Suspended {
        std::shared_ptr<clsTelegrDataV2> record;
        int flag = 0;
        int retry = 0;
        QByteArray frame;
    };
    static bool IsStart(Call kind) { return kind == Call::StartStep || kind == Call::StartWord; }

    bool CheckReady(Ready kind, int32_t &code);
    bool IsReady(Ready kind, int32_t &code);
    void Queue(const Request &request);
    Outcome Exchange(const std::shared_ptr<clsTelegrDataV2> &request);
    // The interrupted call's request, after the user's command has run;
    // false when it can no more be sent (the link stopped, the program ends,
    // a start was cancelled meanwhile), with the code it fails with.
    bool Resume(const Request &parked, int32_t &code);
    // The time-out of an attempt of a request (flag 2) or of a poll or
    // P999 reset; true when it was dealt with (interrupted, suspended or
    // ended), false when the attempt is retried as usual.
    bool TimeOutOfRequest(bool lastAttempt);
    // The request on the wire is of a start that was cancelled since.
    bool StartCancelled() const;
    bool TimeOutOfPollOrReset(bool lastAttempt);
    // The outputs of a failed data call: the code's bytes and 4 with
    // ErrorCodeEnabled, else (for a read) one zero byte and 0. Always false.
    static bool FailData(bool codes, bool read, int32_t code, QByteArray &Data, int16_t &Length);
    // A waiting data call whose request makeRequest builds once the link is
    // ready; a read takes the answer's SDO data (process data with pdo).
    bool DataCall(bool read, bool pdo, const std::function<std::shared_ptr<clsTelegrDataV2>()> &makeRequest,
                  QByteArray &Data, int16_t &Length);
    void WakeWaiter();

    // The frame of the next telegram, and its retry count in m_retry.
    QByteArray NextTelegram();
    void Transmit(bool retry = false);
    // A request of a user's command is queued.
    bool UserRequestQueued() const { return (m_flags & FlagQueued) && m_queued.kind == Call::UserCommand; }
    void FlushInput();
    void StartTimeOut();
    void OnCommReceive();
    void OnDeviceLost();
    void ReceiveTelegram(const QByteArray &bytes);
    void DispatchAnswer(const TelegramFrame::Decoded &decoded);
    void SetPollTimer(bool on);
    void SetRateTimer(bool on);
    void UpdateRate();
    void SetCommState(int16_t state);
    // The engine's own reports. The engine runs on under an open report
    // (polls, answers, time-outs go on in its event loop), so a failure that
    // repeats would open one more box inside the last without end: while a
    // report of a kind is open, another of that kind is held back and its
    // text goes to the message output only. show returns the answer; a
    // report held back answers 0.
    enum class Report { Receive, PortEvent, TimeOut, PollTick, Reset999, Kinds };
    int ShowReport(Report kind, const QString &text, const std::function<int()> &show);
    void RaiseMessage(const QString &text);
    void RaiseTelegramDump(const QByteArray &bytes, const QString &caption, int16_t bit);

    TLCommEvents &m_events;
    Controls m_c;

    int16_t m_level = 0;
    int16_t m_maxRetry = 3;
    int32_t m_pollInterval = -1;
    bool m_errorCodeEnabled = false;
    int16_t m_messaging = 0;
    int16_t m_timeOutInterval = 200;

    int m_transferState = Running;
    int m_flags = 0;
    int m_retry = 0;
    QByteArray m_lastFrame;
    int32_t m_lastRejectCode = 0;
    int32_t m_telegramCount = 0;
    int32_t m_lastRate = 0;
    int16_t m_lastCommState = 0;

    Request m_queued;
    // The telegram in flight; for a request also its kind and epoch.
    std::shared_ptr<clsTelegrDataV2> m_inFlight;
    Call m_inFlightKind = Call::Plain;
    uint32_t m_inFlightEpoch = 0;
    // The answer to the request in flight, kept for its call: a poll answer
    // that comes before the call collects it does not replace it.
    std::shared_ptr<clsTelegrDataV2> m_answer;
    Call m_nextCall = Call::Plain;
    bool m_lastCallRefused = false;
    // Counts the cancellations of starts (TakeBackStarts).
    uint32_t m_startEpoch = 0;
    bool m_lineHeld = false;
    // The interrupted call's request while its call lets the command run.
    Request m_parked;
    std::optional<Suspended> m_suspended;
    TelegramFrame::LearntLengths m_pdoLength;

    QList<std::shared_ptr<clsTelegrDataV2>> m_pollList;
    int m_pollPos = 0;             // 1-based position of the last entry sent
    int32_t m_lastPollId = 0;      // the highest ID ever given

    bool m_headerAwaited = true;
    QByteArray m_header;

    std::array<bool, static_cast<size_t>(Report::Kinds)> m_reportOpen{};

    QEventLoop *m_waitLoop = nullptr;
    std::shared_ptr<bool> m_alive;
};
