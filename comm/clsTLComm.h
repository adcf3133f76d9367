#pragma once

#include "comm/CallResult.h"
#include "comm/Caller.h"
#include "comm/clsTelegrDataV2.h"
#include "comm/MotorStarts.h"
#include "comm/OpenAttempts.h"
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
#include <vector>

class QEventLoop;
class TLCommEvents;

// The master side of the drive protocol: one telegram in flight, chosen
// from the requests of the blocking calls, a pending reset of the
// changed-parameter register P999 and a cyclic poll list; answer time-out
// and resends; two-stage receive (header, then the announced body); the
// telegram rate; and blocking reads and writes that keep the user interface
// alive while they wait. Reports go to a TLCommEvents (the communication
// object).
//
// The user's command (Stop, Shut Down, Quit Error, Set Mode) divides what the
// program asks of the drive into before and after (BeginCommand): once the
// attempt now on the wire ends, the newest command's request is the next
// telegram, before any retry, poll, P999 reset and anything queued; no write
// asked before the command goes out after it (a queued one is not sent, one
// on the wire is not sent again); interrupted reads and polls go on
// afterwards. A command is given while other calls wait, so its calls are
// taken although another one is pending; each waiting call has a request of
// its own. A write that moves the line (node address, baud rate) is the one
// exception: once it went out it keeps all its attempts, and is followed
// when it ends (where no answer surely its own came, only when the drive no
// longer answers at the old setting: LineProbe), before the command goes out
// where the drive then listens.
//
// An answer counts only for the request it answers (OpenAttempts): one that
// may be an earlier request's settles nothing, and the request counts as
// unanswered unless its own answer comes. A write that may have been
// answered is not sent again, and its caller asks the drive what it holds; a
// read is asked again, after a read whose answer settles the open attempts
// (SendSync).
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
    // Reopens the port at the baud rate now set, keeping every request, the
    // poll list and the telegram in flight: the drive took a new rate and
    // the next telegram must reach it there. Raises the port's error after
    // stopping the link.
    void Retune();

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

    // Every waiting call ends as failed.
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
    // by says who asks (Caller); a call made while another waits is refused,
    // unless it is the request of a user's command.
    // answered, when given, runs the moment the drive's valid (no error)
    // answer arrives, before anything else goes out: what the answer tells
    // is passed on in the order the drive gave it, even when the call returns
    // only after a user's command given meanwhile.
    // result, when given, receives how the call ended (CallResult).
    using AnswerHook = std::function<void(const clsTelegrDataV2 &answer)>;
    bool ReadValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength,
                   const Caller &by = {}, const AnswerHook &answered = {}, CallResult *result = nullptr);
    bool WriteValue(int16_t iSlave, int32_t iObject, int16_t iSubIndex, int32_t &iValue, int16_t &iLength,
                    const Caller &by = {}, const AnswerHook &answered = {}, CallResult *result = nullptr);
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

    // A request of the value or data interface is queued, in flight or
    // answered and not yet collected.
    bool CommPending() const { return !m_requests.empty(); }
    // A call of a window or of the program begun now is refused (IsReady): a
    // request is pending, or a user's command or a start of the motor is
    // under way, which pauses or asks the user between its requests.
    bool LineTaken() const { return CommPending() || m_commandsUnderWay > 0 || m_starts.UnderWay(); }
    // A user's command is given: it is counted (its number, returned, is the
    // stamp of its calls), a start under way is cancelled (CancelStarts), and
    // every write asked before it ends: a queued one is not sent and fails
    // with CommAbortCode::NotSent; one on the wire ends with its attempt (an
    // unanswered one fails as timed out and is not sent again), as does a
    // P999 reset; a write that moves the line and went out keeps its
    // attempts.
    uint32_t BeginCommand();
    // A user's command runs for the lifetime of this object, from its
    // BeginCommand until it has returned.
    class CommandUnderWay {
    public:
        explicit CommandUnderWay(clsTLComm &engine) : m_engine(engine) { ++m_engine.m_commandsUnderWay; }
        ~CommandUnderWay() { --m_engine.m_commandsUnderWay; }
        CommandUnderWay(const CommandUnderWay &) = delete;
        CommandUnderWay &operator=(const CommandUnderWay &) = delete;

    private:
        clsTLComm &m_engine;
    };
    // The user's commands so far.
    uint32_t Commands() const { return m_commands; }

    // Passes of writes begin (an Apply, a download): their writes and
    // read-backs take Caller::Passes with the number returned.
    uint32_t BeginPasses() { return ++m_passes; }
    // Actions > Cancel ends the passes under way at once: a call of them
    // still queued is taken back (it fails with CommAbortCode::TakenBack),
    // one on the wire ends with its attempt (an unanswered write fails as
    // taken back and is not sent again: the drive may have taken it); a write
    // that moves the line and went out keeps its attempts, as at a user's
    // command.
    void CancelPasses();
    // Whether Actions > Cancel ended the passes numbered passes.
    bool PassesWereCancelled(uint32_t passes) const { return passes <= m_passesCancelled; }

    // The starts of the motor and the Stop a drive is owed.
    MotorStarts &Starts() { return m_starts; }
    const MotorStarts &Starts() const { return m_starts; }
    // The start under way is cancelled (a user's command, its screen closed,
    // the program ends): a step or word of it still queued is taken back
    // (its call fails with CommAbortCode::TakenBack), one on the wire ends
    // with its attempt (a step taken back, an unanswered word timed out: the
    // drive may have taken it).
    void CancelStarts();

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
    enum TransferState : int { Running = 0, Cancelled = 1, Ending = 2, Stopped = 4, Failed = 8 };
    enum class Ready { Value, Data };

    // A blocking call's request, from the call to its return.
    struct Request {
        enum class State { Queued, OnWire, Done };
        std::shared_ptr<clsTelegrDataV2> record;
        Caller by;
        OpenAttempts::Owner owner = 0;
        uint32_t askedAt = 0;   // user commands given before it was asked
        State state = State::Queued;
        int retry = 0;          // resends so far
        int32_t rejectCode = 0; // the last rejected answer's code (wrong BCC, ...)
        // An attempt went out and no answer surely its own came: the drive
        // may have carried it out.
        bool unanswered = false;
        std::shared_ptr<clsTelegrDataV2> answer;
        CallResult result;
        AnswerHook answered;
        QEventLoop *loop = nullptr;
        // A write that moves the line and got no answer surely its own asks
        // the drive where it listens (LineProbe): written is the write, and
        // the request reads the same object at the old node and rate.
        std::shared_ptr<clsTelegrDataV2> written;
        bool IsWrite() const { return (record->BlkId & (BlkIdBits::SdoWrite | BlkIdBits::PdoWrite)) != 0; }
        bool MovesLine() const;
        // An attempt of it went out.
        bool WentOut() const { return state == State::OnWire || retry > 0 || unanswered; }
        // A write that moves the line, or the read that asks after one: it
        // keeps every attempt, and the user's command waits for it.
        bool HoldsTheLine() const { return MovesLine() || written != nullptr; }
    };
    using RequestPtr = std::shared_ptr<Request>;
    struct Outcome {
        CallResult result;
        std::shared_ptr<clsTelegrDataV2> answer;
        bool Ok() const { return result.ending == CallResult::Ending::Answered; }
    };
    // What is on the wire.
    enum class Wire { None, Request, Poll, Reset, Sync, Telegram };
    // A poll or P999 reset whose attempt went unanswered while a user's
    // command waited: resent (as the retry it is at) once the line is free.
    struct Suspended {
        Wire wire = Wire::None;
        std::shared_ptr<clsTelegrDataV2> record;
        OpenAttempts::Owner owner = 0;
        int retry = 0;
        uint32_t askedAt = 0;
    };

    bool IsReady(Ready kind, const Caller &by, int32_t &code);
    // The call's request, sent when its turn comes; returns once it was
    // answered or ended.
    Outcome Exchange(const std::shared_ptr<clsTelegrDataV2> &record, const Caller &by,
                     const AnswerHook &answered = {});
    // The call of request returns with this ending.
    void Settle(const RequestPtr &request, CallResult::Ending ending, int32_t code, bool byCommand = false);
    // How a request ends that no answer surely its own settled, whatever
    // ended it (its retries, a user's command, a cancelled start, the
    // program's end): one that never went out is not sent; one that went
    // out counts as unanswered, and a write of it is reported as such.
    void EndUnsettled(const RequestPtr &request);
    // A write that moves the line ended without an answer surely its own:
    // the drive may have taken it, or not. Before the program follows it, the
    // next telegram asks the drive at the old node and rate (a read of the
    // same object). The drive answers in order, so an answer there comes
    // after every answer to the write's attempts: had it taken one, it would
    // no longer listen there. Answered, the write was not taken; unanswered,
    // it is followed (ProbeEnded).
    void LineProbe(const RequestPtr &request);
    void ProbeEnded(const RequestPtr &request, bool answered);
    // Every waiting call ends as failed (link stopped, cancelled, ending).
    void EndAll(int32_t code);
    // A write asked before the newest user's command, or one of a command
    // a newer one superseded: it goes out no more.
    bool Superseded(const Request &request) const;
    // A write of passes Actions > Cancel ended.
    bool PassesCancelled(const Request &request) const;
    // Its retries are over before they are used up: a user's command, a
    // cancelled start, cancelled passes or the program's end leave no place
    // for them.
    bool Overruled(const Request &request) const;
    // Ends what a user's command or a cancelled start leaves no place for.
    void EndOverruled();
    // How often an attempt of request may be resent.
    int RetriesOf(const Request &request) const;
    // The queued request whose turn is next; null when none.
    RequestPtr NextRequest() const;
    // A user's command waits that goes before than's retry (any command for
    // a poll or reset, with than null).
    bool NewerCommandWaits(const Request *than) const;
    // The outputs of a failed data call: the code's bytes and 4 with
    // ErrorCodeEnabled, else (for a read) one zero byte and 0. Always false.
    static bool FailData(bool codes, bool read, int32_t code, QByteArray &Data, int16_t &Length);
    // A waiting data call whose request record builds once the link is
    // ready; a read takes the answer's SDO data (process data with pdo).
    bool DataCall(bool read, bool pdo, const std::function<std::shared_ptr<clsTelegrDataV2>()> &record,
                  QByteArray &Data, int16_t &Length);
    // A new telegram record.
    static std::shared_ptr<clsTelegrDataV2> MakeRecord(int16_t blkId, int16_t slave, int32_t object = 0,
                                                       int16_t subIndex = 0);
    // The exit code with which the engine ends a waiting call's event loop;
    // any other code means the application is quitting.
    static constexpr int WakeCode = 1;
    // Sends a frame with no answer awaited through the request machinery
    // (broadcasts, telegram interface).
    void SendUnawaited(const std::shared_ptr<clsTelegrDataV2> &record, bool keepTimeOut);

    // Sends what is due when the line is free.
    void Transmit();
    // After an answer that may have been an earlier request's, a read the
    // open attempts cannot be answered for (the drive's device type, ...):
    // the drive answers in order, so its answer settles every attempt before
    // it, and what is asked next is answered for sure. False when every such
    // object has an attempt open.
    bool SendSync();
    void Resend();
    // Puts record on the wire as attempt retry + 1 of owner and starts its
    // time-out.
    void Send(Wire wire, const std::shared_ptr<clsTelegrDataV2> &record, OpenAttempts::Owner owner, int retry);
    void FlushInput();
    void StartTimeOut();
    void OnCommReceive();
    // Takes the bytes already in the port's buffer as the receive events
    // would; true when they held the answer to the attempt on the wire.
    bool TakeWaitingInput();
    void OnDeviceLost();
    void ReceiveTelegram(const QByteArray &bytes);
    // An answer failed the frame's tests: dropped, its code kept.
    void Rejected(const TelegramFrame::Verdict &verdict);
    void DispatchAnswer(const TelegramFrame::Decoded &decoded);
    void TimeOutOfRequest();
    void TimeOutOfPollOrReset();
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
    int32_t m_telegramCount = 0;
    int32_t m_lastRate = 0;
    int16_t m_lastCommState = 0;

    // The waiting calls' requests, in the order they were asked.
    std::vector<RequestPtr> m_requests;
    // On the wire: its kind, its record (kept for the answer's match), its
    // owner, the request when it is one, and how often it was resent.
    Wire m_wire = Wire::None;
    std::shared_ptr<clsTelegrDataV2> m_inFlight;
    OpenAttempts::Owner m_wireOwner = 0;
    RequestPtr m_wireRequest;
    int m_retry = 0;
    // An answer that may be the attempt's own, or an earlier one's, came
    // during the attempt on the wire.
    bool m_wireDoubtful = false;
    // An answer came that may have been an earlier request's: a read that
    // settles the open attempts goes before the next telegram (SendSync).
    bool m_syncDue = false;
    // Commands given when the poll or reset on the wire went out.
    uint32_t m_wireAskedAt = 0;
    bool m_resetRequested = false;
    std::optional<Suspended> m_suspended;
    OpenAttempts m_open;

    uint32_t m_commands = 0;
    int m_commandsUnderWay = 0;
    MotorStarts m_starts;
    // The passes begun so far, and the last of them Actions > Cancel ended.
    uint32_t m_passes = 0;
    uint32_t m_passesCancelled = 0;
    TelegramFrame::LearntLengths m_pdoLength;

    QList<std::shared_ptr<clsTelegrDataV2>> m_pollList;
    int m_pollPos = 0;             // 1-based position of the last entry sent
    int32_t m_lastPollId = 0;      // the highest ID ever given

    bool m_headerAwaited = true;
    QByteArray m_header;

    std::array<bool, static_cast<size_t>(Report::Kinds)> m_reportOpen{};

    std::shared_ptr<bool> m_alive;
};
