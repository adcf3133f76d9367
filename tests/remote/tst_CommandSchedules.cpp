// Random schedules of everything that shares the line, on a clock of their
// own: polls, plain reads and writes of several callers (to sub-indices 0, 1
// and 2, half of them to objects that are read too), writes that move the
// line (node address, baud rate), the remote screens' starts of the motor
// with their mode checks and mode changes, the user's Stop, Shut Down, Quit
// Error and Set Mode at random moments (also while another command waits),
// start screens closed, P999 resets, and a drive that trips.
//
// The drive behind the in-memory port has the CiA 402 state machine (the
// controlword moves it, the status word tells it). It takes up one request at
// a time, in order: a request that comes while the answer before it has not
// left waits, and the drive takes it up at the node and rate it has then (a
// new node or rate holds once the acknowledgement of its write left). It
// loses requests, loses answers, refuses requests, and answers late by any
// amount up to LatestAnswerMs after the request, also after a request's last
// attempt; a late answer holds back those behind it. Writes of a new node or
// rate come at any moment, also while answers are still owed.
//
// What no bounded wait or count of attempts can decide stays outside: a lost
// request is never one of more than MostLostInARow in a row (on a line that
// loses more, nothing reaches the drive for sure), and a drive that refuses a
// new node or rate says so, or answers at the old node and rate, before the
// program has asked there for the last time: the program follows a write of
// a new node or rate that got no answer when the drive does not answer at
// the old setting either, and an answer there that comes after every wait
// looks the same as none. So while such a write runs, a drive that refuses it
// loses its refusal or gives it in time, and answers the program's questions
// at the old setting in time, once it takes each up. Answers it still owed
// when the write came may hold these back (a late answer holds back those
// behind it); they leave within LatestAnswerMs of their requests, before the
// program's last question there has timed out.
//
// In three schedules of five the first thing asked is a start of the motor
// while the line is calm (few requests lost, few refused, answers in time); once
// it returns the line is as bad as ever, so the user's commands meet a
// running drive on a bad line. About half of the schedules give a command to
// a drive in "operation enabled", and the test fails when fewer than a third
// do: below that, what it proves of a Stop on a running drive thins out. Of
// the drive's answers about 7 % are lost, a third arrive before their
// attempt's time-out and nearly three in five at or after it (a late answer
// holds back those behind it); about one write of a new node or rate in six
// goes out while the drive still owes answers. A run prints these figures.
//
// After each schedule the wire, the drive and what the program said are
// judged:
//   - no frame of a write goes out once a user's command was given after the
//     write was asked (neither a queued one nor a resend), unless it moves
//     the line and went out before; no step or word of a start once a command
//     was given or its screen closed after the start began; no controlword
//     of a command once a newer command was given; no word of a start after
//     one of its steps that the drive did not acknowledge (refused,
//     unanswered, or answered only where the answer may be an earlier
//     one's);
//   - a command's first telegram is the one right after the attempt that was
//     on the wire when it was given (after every attempt of a write that
//     moves the line), or the program's own Stop first where a start ended
//     after its word went out; it reaches the drive;
//   - a start ended after its word went out by anything but the user's
//     Stop, Shut Down or Quit Error is followed by the program's own Stop,
//     unless the user gives a command before that Stop went out;
//   - a stopping command the program reports as taken leaves the drive not
//     enabled; after the last user's command the drive is not enabled unless
//     a newer start was asked, or the command failed and the user was told;
//     a Stop told as refused was not carried out;
//   - a plain write reported as written was carried out, one reported as
//     refused or not sent was not; a plain read's value is the one the drive
//     gave in an answer to that read, when it answered;
//   - no call sends more attempts than its retries allow, no write is sent
//     again once an answer to it arrived, and every call returns.
// Each schedule has a seed; a failing one is printed, and
// CORVANE_SCHEDULE_SEED=<seed> runs it alone. CORVANE_SCHEDULES=<n> sets how
// many run (a few thousand by default).
#include "comm/CommObjRig.h"
#include "comm/EngineRig.h"

#include "comm/CallResult.h"
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/StartSequence.h"
#include "remote/ProfilePosition.h"
#include "remote/RemoteStarts.h"
#include "services/globals.h"
#include "services/PauseService.h"
#include "services/PromptService.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using modCANobjects::Command;

constexpr int Controlword = DriveObject::Controlword;
constexpr int Statusword = DriveObject::Statusword;
constexpr int ModeSet = DriveObject::ModesOfOperation;
constexpr int ModeShown = DriveObject::ModesOfOperationDisplay;
constexpr int FirstOwnObject = 0x2100;    // written only
constexpr int FirstSharedObject = 0x2200; // read and written
constexpr int FirstPolledObject = 0x2300; // polled only
constexpr int Amounts = 0x6046;           // sub-indices 1 and 2
constexpr int TimeOutMs = 100;
constexpr int LatestAnswerMs = 900;
constexpr int MostLostInARow = 2;
constexpr int Steps = 40;
// The share of schedules that begin with a start on a calm line.
constexpr int CalmStartPercent = 60;

int32_t ValueOf(const QByteArray &bytes)
{
    uint32_t value = 0;
    for (qsizetype i = 0; i < bytes.size() && i < 4; ++i)
        value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    return static_cast<int32_t>(value);
}

bool EnablesOperation(int32_t word)
{
    return (word & 0x0F) == 0x0F && (word & 0x80) == 0;
}

// The drive's CiA 402 states, as the status word shows them (with voltage
// enabled and remote).
enum class State { SwitchOnDisabled, Ready, SwitchedOn, Enabled, Fault };

int32_t StatusOf(State state)
{
    switch (state) {
    case State::SwitchOnDisabled: return 0x0240;
    case State::Ready: return 0x0231;
    case State::SwitchedOn: return 0x0233;
    case State::Enabled: return 0x0237;
    case State::Fault: return 0x0218;
    }
    return 0;
}

// One frame the program wrote, and what the drive did with it.
struct Sent {
    int at = 0;
    int object = 0;
    int sub = 0;
    bool write = false;
    QByteArray data;
    int node = 0;
    int32_t baud = 0;
    int commands = 0;    // user commands given before it
    int closes = 0;      // start screens closed before it
    int starts = 0;      // starts begun before it
    bool heard = false;  // the drive took it up at its node and rate
    int takenAt = -1;    // when the drive took it up
    bool carriedOut = false;
    int answer = -1;     // the drive's answer, an index into Schedule::m_answers
};

// One answer of the drive, on its way.
struct Answer {
    int sent = -1;
    QByteArray bytes;
    int due = 0;            // when it leaves the drive
    int32_t baud = 0;       // the rate it goes out at
    bool lost = false;      // lost on the line
    bool atTimeOut = false; // lies in the port's buffer when the time-out fires
    bool refusal = false;
    int32_t value = 0;      // a read's value
    int deliveredAt = -1;
    // A new node or rate the drive takes up once this acknowledgement left.
    int newNode = 0;
    int32_t newBaud = 0;
};

// A blocking call the schedule made, and how it ended.
struct Call {
    enum class Kind { Read, Write, LineWrite };
    Call(Kind k, int o, int s, QByteArray d, int c) : kind(k), object(o), sub(s), data(std::move(d)), commands(c) {}
    Kind kind;
    int object;
    int sub;
    QByteArray data;  // a write's bytes
    int commands;     // user commands given when it was asked
    int askedAt = 0;
    int returnedAt = -1;
    bool ok = false;
    int32_t value = 0;
    CallResult result;
    QList<int> frames; // the frames it sent
    // A write that moves the line: the reads that asked the drive at the old
    // node and rate after it.
    QList<int> questions;
    // Its first frame went out while the drive still owed answers.
    bool whileOwed = false;
};

struct GivenCommand {
    Command kind;
    int mode = 0;          // Set Mode's
    int framesAtGive = 0;
    int at = 0;
    bool stopOwed = false; // a start ended after its word went out, not stopped since
    // The write on the wire when it was given, when it moves the line.
    int lineCall = -1;
    int messagesAtGive = 0;
    int returnedAt = -1;
    int framesAtReturn = 0;
    int messagesAtReturn = 0;
    bool ok = false;
    bool enabledAtReturn = false;
    int32_t heldWordAtReturn = 0;  // the controlword the drive held then
    int startsAtGive = 0;
    bool toARunningDrive = false;  // the drive was in "operation enabled"
};

struct Close {
    int framesAtClose;
    bool stopOwed;
    int lineCall = -1;
};

struct Start {
    int commands;
    int closes;
    bool running = true;
    bool wordSent = false;
};

class Schedule;

// The user: answers every question so the schedule goes on (Yes to a start's
// mode question, OK to "Please STOP the drive!"), and remembers what he was
// told and when.
class ModelUser : public PromptService {
public:
    explicit ModelUser(Schedule &schedule) : m_schedule(schedule) {}
    int MsgBox(const QString &text, int buttons, const QString &) override;
    QString InputBox(const QString &, const QString &, const QString &) override { return QString(); }
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    bool PrintDialog(QPrinter *, const QString &) override { return false; }
    void Beep() override {}
    void SetWaitCursor(bool) override {}
    int ExecDialog(QDialog &) override { return 0; }

private:
    Schedule &m_schedule;
};

// Pauses on the schedule's clock: a wait ends when the clock has come to its
// end, a sleep moves the clock on at once.
class ModelPauses : public PauseService {
public:
    explicit ModelPauses(Schedule &schedule) : m_schedule(schedule) {}
    void Wait(int32_t ms) override;
    void Sleep(int32_t ms) override;

private:
    Schedule &m_schedule;
};

class Schedule {
public:
    explicit Schedule(uint32_t seed) : m_random(seed) {}
    ~Schedule() { *m_alive = false; }
    Schedule(const Schedule &) = delete;
    Schedule &operator=(const Schedule &) = delete;

    // Runs the schedule to its end; false when a call never returned.
    bool Run();
    // The judgement: empty when every rule held.
    QStringList Faults() const;
    QString Wire() const;

    // What schedules were like, for the figures of a run.
    struct Figures {
        int64_t schedules = 0;
        int64_t toARunningDrive = 0; // schedules that gave a command to a drive in "operation enabled"
        int64_t answers = 0;   // answers the drive gave
        int64_t lost = 0;      // lost on the line (or sent at a rate the program had left)
        int64_t inTime = 0;    // arrived before their attempt's time-out
        int64_t late = 0;      // arrived at or after it
        int64_t lineWrites = 0;          // writes of a new node or rate that went out
        int64_t lineWritesWhileOwed = 0; // of them, the first frame while answers were owed
        int64_t lineWritesAsked = 0;     // of them, followed by questions at the old setting
        int64_t lineWritesStayed = 0;    // of those, answered there: the drive had not moved
        Figures &operator+=(const Figures &o);
        std::string Text() const;
    };
    Figures Measure() const;

    struct Told {
        int at;
        QString text;
    };
    QList<Told> told;
    int now = 0;

    struct Waiter {
        int until;
        QEventLoop *loop;
    };
    std::vector<Waiter> waiters;

private:
    friend class ModelUser;
    bool Finished() const
    {
        return m_steps >= Steps && m_pendingCalls == 0 && m_answerQueue.empty() && m_inbox.empty() && waiters.empty()
            && !m_rig.timeOut->Running();
    }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    // The next turn of the schedule, once the events already queued ran;
    // none once the schedule is over.
    void Post()
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, alive = m_alive] {
            if (*alive)
                Tick();
        }, Qt::QueuedConnection);
    }
    void Tick();
    void Act();
    void Deliver();
    int TimeOutDue() const { return m_lastWriteAt + TimeOutMs; }

    // The line into the drive.
    void Drive(const QByteArray &bytes);
    // Whether sent went out at the node and rate of call's first attempt (a
    // question at the old setting, not the read-back where it followed).
    bool AtTheSettingOf(const Call &call, const Sent &sent) const;
    // The drive is free once the answer before has left.
    int TakeUpDue() const { return std::max(m_frames[m_inbox.front()].at, m_lastDue); }
    // The drive.
    void TakeUp();
    bool CarryOut(Sent &sent);
    // What becomes of the answer to sent: 1 to 8 lost, up to 40 late in
    // some way, above that in time.
    int FateOf(const Sent &sent);
    void MoveStateMachine(int32_t word);

    // The schedule's callers.
    void PlainRead();
    void PlainWrite();
    void LineWrite();
    void RunStart();
    void CalmStart();
    void GiveCommand(Command kind);
    void CloseStartScreen();
    void Track(const std::shared_ptr<Call> &call);
    int WriteAsked(const QByteArray &data, int object) const;
    int LineCallOnWire() const;
    void Called(Call &call);

    CommObjRig m_rig;
    std::mt19937 m_random;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_steps = 0;
    int m_nextActionAt = 0;
    bool m_quiet = false;
    int m_tags = 0;
    int m_pendingCalls = 0;
    int m_pendingCommands = 0;
    int m_settle = 0;
    int m_lastWriteAt = 0;
    int m_lastPollTickAt = 0;
    int m_lostInARow = 0;
    int m_lastDue = 0;
    bool m_calmStartFirst = false;
    bool m_calm = false;
    bool m_refusingLine = false;

    QList<Sent> m_frames;
    QList<Answer> m_answers;
    std::deque<int> m_answerQueue;
    std::deque<int> m_inbox;  // frames the drive has not taken up yet
    std::vector<std::shared_ptr<Call>> m_calls;
    std::vector<std::shared_ptr<Call>> m_open;  // calls waiting now
    QList<GivenCommand> m_commands;
    QList<Close> m_closes;
    QList<Start> m_starts;
    int m_runningStart = 0;
    bool m_stopOwed = false;

    // The drive.
    std::map<std::pair<int, int>, QByteArray> m_values;
    State m_state = State::Ready;
    int m_driveNode = 1;
    int32_t m_driveBaud = 38400;
    // The nodes and rates the drive refuses.
    std::set<std::pair<int, int32_t>> m_refusedLine;
};

int ModelUser::MsgBox(const QString &text, int buttons, const QString &)
{
    m_schedule.told.append({m_schedule.now, text});
    switch (buttons & 7) {
    case Mb::YesNo:
    case Mb::YesNoCancel:
        return Mb::Yes;
    case Mb::OKOnly:
    case Mb::OKCancel:
        return Mb::OK;
    default:
        return Mb::Cancel;
    }
}

void ModelPauses::Wait(int32_t ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    m_schedule.waiters.push_back({m_schedule.now + ms, &loop});
    loop.exec();
}

void ModelPauses::Sleep(int32_t ms)
{
    if (ms > 0)
        m_schedule.now += ms;
}

bool Schedule::Run()
{
    PromptService::install(std::make_unique<ModelUser>(*this));
    PauseService::install(std::make_unique<ModelPauses>(*this));
    m_rig.open();
    gRS232->objTLComm().setTimeOutInterval(TimeOutMs);
    gRS232->objTLComm().setMaxRetry(static_cast<int16_t>(Pick(0, 3)));
    gPollInterval = 200;
    m_rig.setParam(22, modCANobjects::RemoteMode);
    m_rig.port->onWrite = [this](const QByteArray &bytes) { Drive(bytes); };
    for (int k = 0; k < 4; ++k) {
        m_values[{FirstSharedObject + k, 0}] = le(0x1000 + 0x100 * k, 2);
        m_values[{FirstPolledObject + k, 0}] = le(0x3000 + k, 2);
    }
    m_values[{Amounts, 1}] = le(0, 4);
    m_values[{Amounts, 2}] = le(3000, 4);
    m_values[{Controlword, 0}] = le(0x06, 2);
    m_values[{ModeSet, 0}] = le(2, 1);
    m_values[{ModeShown, 0}] = le(2, 1);
    m_values[{DriveObject::TargetPosition, 0}] = le(0, 4);
    for (int value = 1; value <= 4; ++value) {
        if (Chance(15))
            m_refusedLine.insert({Chance(50) ? DriveObject::BaudCode : DriveObject::NodeAddress, value});
    }
    m_calmStartFirst = Chance(CalmStartPercent);
    Post();
    for (int turn = 0; turn < 400000 && !Finished(); ++turn)
        QCoreApplication::processEvents();
    const bool finished = Finished();
    *m_alive = false;
    PauseService::install(nullptr);
    PromptService::install(nullptr);
    return finished;
}

void Schedule::Tick()
{
    Post();
    // The receive events of bytes just fed run before the clock moves on.
    if (m_settle > 0) {
        --m_settle;
        return;
    }
    if (m_steps >= Steps && !m_quiet) {
        // Nothing more is asked for: polling ends, so the line falls quiet
        // once the calls have returned.
        m_quiet = true;
        gRS232->RemovePollObj(-1, -1);
    }
    // What is due next on the clock.
    int next = INT32_MAX;
    if (!m_answerQueue.empty())
        next = std::min(next, m_answers[m_answerQueue.front()].due);
    for (const Waiter &w : waiters)
        next = std::min(next, w.until);
    if (m_rig.timeOut->Running())
        next = std::min(next, TimeOutDue());
    if (m_rig.pollTimer->Running())
        next = std::min(next, m_lastPollTickAt + gPollInterval);
    if (!m_inbox.empty())
        next = std::min(next, TakeUpDue());
    // Nothing else is asked while the calm start runs.
    if (m_steps < Steps && !m_calm)
        next = std::min(next, m_nextActionAt);
    if (next == INT32_MAX)
        return;
    now = std::max(now, next);

    if (!m_answerQueue.empty() && m_answers[m_answerQueue.front()].due <= now) {
        Deliver();
        return;
    }
    if (!m_inbox.empty() && TakeUpDue() <= now) {
        TakeUp();
        return;
    }
    const auto waiter = std::find_if(waiters.begin(), waiters.end(), [this](const Waiter &w) { return w.until <= now; });
    if (waiter != waiters.end()) {
        QEventLoop *loop = waiter->loop;
        waiters.erase(waiter);
        loop->exit(0);
        return;
    }
    if (m_rig.timeOut->Running() && TimeOutDue() <= now) {
        m_rig.timeOut->fire();
        return;
    }
    if (m_rig.pollTimer->Running() && m_lastPollTickAt + gPollInterval <= now) {
        m_lastPollTickAt = now;
        m_rig.pollTimer->fire();
        return;
    }
    if (m_steps < Steps && !m_calm && m_nextActionAt <= now) {
        ++m_steps;
        m_nextActionAt = now + Pick(0, 150);
        if (m_steps == 1 && m_calmStartFirst)
            CalmStart();
        else
            Act();
    }
}

void Schedule::Deliver()
{
    // A copy: the engine may send meanwhile, and the drive answer it.
    const int index = m_answerQueue.front();
    m_answerQueue.pop_front();
    const Answer answer = m_answers[index];
    // The drive takes up a new node or rate once the acknowledgement left.
    if (answer.newNode != 0)
        m_driveNode = answer.newNode;
    if (answer.newBaud != 0)
        m_driveBaud = answer.newBaud;
    // At another rate the program hears noise, and nothing of it is taken.
    if (answer.lost || answer.baud != m_rig.port->Baud())
        return;
    m_answers[index].deliveredAt = now;
    m_rig.port->feed(answer.bytes);
    if (answer.atTimeOut && m_rig.timeOut->Running())
        m_rig.timeOut->fire();
    else
        m_settle = 4;
}

void Schedule::Act()
{
    switch (Pick(0, 17)) {
    case 0:
    case 1: PlainRead(); break;
    case 2:
    case 3: PlainWrite(); break;
    case 4:
        if (Chance(60))
            LineWrite();
        break;
    case 5:
    case 6: RunStart(); break;
    case 7:
    case 8: GiveCommand(Command::Stop); break;
    case 9: GiveCommand(Chance(50) ? Command::ShutDown : Command::QuitError); break;
    case 10: GiveCommand(Command::SetMode); break;
    case 11: CloseStartScreen(); break;
    case 12:
        if (Chance(50)) {
            gRS232->AddPollObj(static_cast<int16_t>(Chance(50) ? Statusword : FirstPolledObject + Pick(0, 3)), 0);
        } else if (!gPollObjs.empty()) {
            gRS232->RemovePollObj(gPollObjs.begin()->second.iObjIdx, 0);
        }
        break;
    case 13:
        gPollInterval = Chance(70) ? 200 : 0;
        gRS232->DoPolling(true);
        break;
    case 14:
        if (Chance(20))
            gRS232->Reset999();
        break;
    case 15:
        if (Chance(15))
            m_state = State::Fault;
        break;
    default: break;
    }
}

void Schedule::Drive(const QByteArray &bytes)
{
    m_lastWriteAt = now;
    Sent sent;
    sent.at = now;
    sent.node = uint8_t(bytes[2]) & 0x7F;
    const int blk = uint8_t(bytes[3]);
    sent.object = uint8_t(bytes[4]) | (uint8_t(bytes[5]) << 8);
    sent.sub = uint8_t(bytes[6]);
    sent.write = (blk & 3) == 2;
    sent.data = bytes.mid(7, bytes.size() - 8);
    sent.baud = m_rig.port->Baud();
    sent.commands = static_cast<int>(m_commands.size());
    sent.closes = static_cast<int>(m_closes.size());
    sent.starts = static_cast<int>(m_starts.size());
    const int index = static_cast<int>(m_frames.size());
    // The calls waiting now that may have sent it.
    for (const auto &call : m_open) {
        const bool same = call->object == sent.object && call->sub == sent.sub && sent.write == (call->kind != Call::Kind::Read)
            && (!sent.write || call->data == sent.data);
        if (same && call->frames.isEmpty())
            call->whileOwed = !m_answerQueue.empty() || !m_inbox.empty();
        if (same)
            call->frames.append(index);
        else if (call->kind == Call::Kind::LineWrite && call->object == sent.object && !sent.write
                 && AtTheSettingOf(*call, sent))
            call->questions.append(index);
    }
    // A start's word, and the program's own Stop, for the judgement.
    if (sent.object == Controlword && sent.write) {
        // A Stop on the wire, the start's own after its word got no answer
        // among them: the drive is owed none any more.
        if (sent.data == le(0x07, 2)) {
            m_stopOwed = false;
            if (m_runningStart > 0)
                m_starts[m_runningStart - 1].wordSent = false;
        }
        if (m_runningStart > 0 && EnablesOperation(ValueOf(sent.data)))
            m_starts[m_runningStart - 1].wordSent = true;
    }

    m_frames.append(sent);
    m_inbox.push_back(index);

    if (sent.write && DriveObject::MovesLine(sent.object, sent.sub) && m_refusedLine.count({sent.object, ValueOf(sent.data)}))
        m_refusingLine = true;
}

bool Schedule::AtTheSettingOf(const Call &call, const Sent &sent) const
{
    if (call.frames.isEmpty())
        return true;
    const Sent &first = m_frames[call.frames.first()];
    return first.node == sent.node && first.baud == sent.baud;
}

void Schedule::TakeUp()
{
    const int index = m_inbox.front();
    m_inbox.pop_front();
    Sent &sent = m_frames[index];
    sent.takenAt = now;
    // At another rate or node the request is noise to the drive; a line
    // that loses requests loses no more than a few in a row.
    const bool atDrive = sent.baud == m_driveBaud && sent.node == m_driveNode;
    const bool lost = atDrive && m_lostInARow < MostLostInARow && Chance(m_calm ? 1 : 7);
    m_lostInARow = lost ? m_lostInARow + 1 : 0;
    sent.heard = atDrive && !lost;
    if (!sent.heard)
        return;

    Answer answer;
    answer.sent = index;
    answer.baud = m_driveBaud;
    if (!CarryOut(sent)) {
        answer.refusal = true;
        answer.bytes = errorAnswer(sent.object, sent.sub, 0x08000022, m_driveNode);
    } else if (sent.write) {
        answer.bytes = writeAck(sent.object, sent.sub, m_driveNode);
        const int32_t value = ValueOf(sent.data);
        if (sent.sub == 0 && sent.object == DriveObject::BaudCode)
            answer.newBaud = 2400 << value;
        if (sent.sub == 0 && sent.object == DriveObject::NodeAddress)
            answer.newNode = value;
    } else {
        const QByteArray held = sent.object == Statusword ? le(StatusOf(m_state), 2) : m_values[{sent.object, sent.sub}];
        answer.value = ValueOf(held);
        answer.bytes = readAnswer(sent.object, sent.sub, held, m_driveNode);
    }
    // Lost, in time, late, much later, or lying in the port's buffer when
    // the time-out fires: the shares a run measures are in the header.
    const int fate = FateOf(sent);
    int late = Pick(1, 20);
    if (fate <= 8) {
        answer.lost = true;
    } else if (fate <= 25) {
        late = Pick(TimeOutMs, 500);
    } else if (fate <= 35) {
        late = Pick(500, LatestAnswerMs);
    } else if (fate <= 40) {
        answer.atTimeOut = true;
        late = TimeOutMs;
    }
    // One request at a time, in order: the answer leaves once taken up, and
    // a late one holds back those behind it.
    answer.due = std::max(sent.at + late, now);
    m_lastDue = answer.due;
    sent.answer = static_cast<int>(m_answers.size());
    m_answers.append(answer);
    m_answerQueue.push_back(sent.answer);
}

int Schedule::FateOf(const Sent &sent)
{
    constexpr int Lost = 1;
    constexpr int InTime = 100;
    // A drive that refuses a new node or rate: its refusals may be lost,
    // which leaves the program to ask at the old setting, and there it is
    // answered in time. Everything else keeps the line's fates.
    if (m_refusingLine && DriveObject::MovesLine(sent.object, sent.sub))
        return sent.write && Chance(60) ? Lost : InTime;
    if (m_calm)
        return InTime;
    return Pick(1, 100);
}

bool Schedule::CarryOut(Sent &sent)
{
    const std::pair<int, int> key{sent.object, sent.sub};
    const bool known = sent.object == Statusword || m_values.count(key) || (sent.object >= FirstOwnObject && sent.object < FirstOwnObject + 64)
        || sent.object == DriveObject::BaudCode || sent.object == DriveObject::NodeAddress
        || sent.object == DriveObject::ChangedParameter;
    const int32_t value = ValueOf(sent.data);
    // A new node or rate the drive does not take it refuses at every
    // attempt; anything else now and then (a rule of the drive, local
    // control at its keypad, ...).
    const bool refused = DriveObject::MovesLine(sent.object, sent.sub) ? m_refusedLine.count({sent.object, value}) > 0
                                                                       : Chance(m_calm ? 1 : 7);
    if (!known || refused || (sent.write && (sent.object == Statusword || sent.object == ModeShown)))
        return false;
    if (!sent.write)
        return true;
    m_values[key] = sent.data;
    if (sent.object == Controlword)
        MoveStateMachine(value);
    if (sent.object == ModeSet)
        m_values[{ModeShown, 0}] = sent.data;
    sent.carriedOut = true;
    return true;
}

void Schedule::MoveStateMachine(int32_t word)
{
    if (m_state == State::Fault) {
        // A rising fault-reset bit (15) out of the fault.
        if (word & 0x80)
            m_state = State::SwitchOnDisabled;
        return;
    }
    // Disable voltage (7, 9, 10, 12) and quick stop (11) without bit 1 or 2.
    if ((word & 0x02) == 0 || (word & 0x04) == 0 || (word & 0x80)) {
        m_state = State::SwitchOnDisabled;
        return;
    }
    switch (word & 0x0F) {
    case 0x06: m_state = State::Ready; break;  // shutdown (2, 6, 8)
    case 0x07:                                   // switch on (3), disable operation (5)
        if (m_state != State::SwitchOnDisabled)
            m_state = State::SwitchedOn;
        break;
    case 0x0F:                                   // enable operation (4), from ready through switched on
        if (m_state != State::SwitchOnDisabled)
            m_state = State::Enabled;
        break;
    default: break;
    }
}

void Schedule::Track(const std::shared_ptr<Call> &call)
{
    call->askedAt = now;
    m_calls.push_back(call);
    m_open.push_back(call);
    ++m_pendingCalls;
}

void Schedule::Called(Call &call)
{
    call.returnedAt = now;
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [&call](const auto &c) { return c.get() == &call; }),
                 m_open.end());
    --m_pendingCalls;
}

void Schedule::PlainRead()
{
    const bool amount = Chance(25);
    auto call = std::make_shared<Call>(Call::Kind::Read, amount ? Amounts : FirstSharedObject + Pick(0, 3),
                                            amount ? Pick(1, 2) : 0, QByteArray(), int(m_commands.size()));
    // One read of an object at a time: its frames tell whose they are.
    for (const auto &open : m_open) {
        if (open->object == call->object && open->sub == call->sub)
            return;
    }
    Track(call);
    int16_t length = 0;
    call->ok = gRS232->ReadValue(static_cast<int16_t>(call->object), static_cast<int16_t>(call->sub), call->value, length,
                                 true, {}, &call->result);
    Called(*call);
}

void Schedule::PlainWrite()
{
    const int tag = ++m_tags;
    const int where = Pick(1, 4);
    const int object = where == 1 ? Amounts : where == 2 ? FirstSharedObject + Pick(0, 3) : FirstOwnObject + tag % 64;
    const int sub = object == Amounts ? Pick(1, 2) : 0;
    const int length = object == Amounts ? 4 : 2;
    auto call = std::make_shared<Call>(Call::Kind::Write, object, sub, le(tag, length), int(m_commands.size()));
    Track(call);
    call->ok = gRS232->WriteValue(static_cast<int16_t>(object), static_cast<int16_t>(sub), tag, static_cast<int16_t>(length),
                                  true, nullptr, {}, &call->result);
    Called(*call);
}

void Schedule::LineWrite()
{
    for (const auto &open : m_open) {
        if (open->kind == Call::Kind::LineWrite)
            return;
    }
    const bool baud = Chance(50);
    const int value = baud ? Pick(2, 4) : Pick(1, 3);
    auto call = std::make_shared<Call>(Call::Kind::LineWrite, baud ? DriveObject::BaudCode : DriveObject::NodeAddress, 0,
                                            le(value, 2), int(m_commands.size()));
    Track(call);
    call->ok = gRS232->WriteValue(static_cast<int16_t>(call->object), 0, value, 2, true, nullptr, {}, &call->result);
    Called(*call);
    m_refusingLine = false;
}

void Schedule::RunStart()
{
    // One start at a time, as the remote screens allow; none begins while a
    // command waits, so what the user is told keeps to its command.
    if (m_runningStart > 0 || m_pendingCommands > 0)
        return;
    m_starts.append({int(m_commands.size()), int(m_closes.size())});
    m_runningStart = static_cast<int>(m_starts.size());
    m_stopOwed = false;
    const int start = m_runningStart;
    ++m_pendingCalls;
    // The screens' starts: the mode check of the screen's mode, then its
    // steps and words.
    StartSequence sequence;
    switch (Pick(0, 3)) {
    case 0:
        if (modCANobjects::CheckOpMode(2, sequence) && !sequence.Cancelled())
            RemoteStarts::EnableOperation(sequence);
        break;
    case 1:
        if (modCANobjects::CheckOpMode(4, sequence) && !sequence.Cancelled())
            RemoteStarts::EnableOperation(sequence);
        break;
    case 2:
        if (modCANobjects::CheckOpMode(6, sequence) && !sequence.Cancelled())
            RemoteStarts::Homing(sequence);
        break;
    default:
        if (modCANobjects::CheckOpMode(1, sequence) && !sequence.Cancelled())
            RemoteStarts::Position(sequence, ++m_tags, ProfilePosition::BuildControlWord(Chance(50), Chance(50)));
        break;
    }
    --m_pendingCalls;
    m_starts[start - 1].running = false;
    if (m_runningStart == start)
        m_runningStart = 0;
}

void Schedule::CalmStart()
{
    m_calm = true;
    RunStart();
    m_calm = false;
}

void Schedule::GiveCommand(Command kind)
{
    // A user gives no more than a few commands one inside the other.
    if (m_pendingCommands >= 3)
        return;
    // A start the command ends after its word went out is owed a Stop; the
    // user's Stop, Shut Down or Quit Error is one, Set Mode sends the
    // program's own first.
    if (m_runningStart > 0 && m_starts[m_runningStart - 1].wordSent)
        m_stopOwed = true;
    if (kind != Command::SetMode)
        m_stopOwed = false;
    GivenCommand given;
    given.kind = kind;
    given.mode = Pick(0, 1) == 0 ? 2 : 4;
    given.framesAtGive = static_cast<int>(m_frames.size());
    given.at = now;
    given.stopOwed = m_stopOwed;
    given.lineCall = LineCallOnWire();
    given.messagesAtGive = static_cast<int>(told.size());
    given.startsAtGive = static_cast<int>(m_starts.size());
    given.toARunningDrive = m_state == State::Enabled;
    m_commands.append(given);
    const int number = static_cast<int>(m_commands.size());
    if (m_runningStart > 0) {
        m_starts[m_runningStart - 1].running = false;
        m_runningStart = 0;
    }
    ++m_pendingCommands;
    ++m_pendingCalls;
    bool ok = false;
    const int mode = given.mode;
    modCANobjects::UserCommand(kind, [kind, mode, &ok](const Caller &by) {
        switch (kind) {
        case Command::Stop: ok = modCANobjects::CmdSwitchOn(by); break;
        case Command::ShutDown: ok = modCANobjects::CmdShutdown(by); break;
        case Command::QuitError:
            modMain::QuitError(by);
            break;
        case Command::SetMode: ok = modCANobjects::SetModeOfOp(mode, false, nullptr, by); break;
        }
    });
    --m_pendingCalls;
    --m_pendingCommands;
    GivenCommand &c = m_commands[number - 1];
    c.returnedAt = now;
    c.framesAtReturn = static_cast<int>(m_frames.size());
    c.messagesAtReturn = static_cast<int>(told.size());
    // Quit Error tells a failure and beeps; it reports nothing else.
    c.ok = kind == Command::QuitError ? c.messagesAtReturn == c.messagesAtGive : ok;
    c.enabledAtReturn = m_state == State::Enabled;
    c.heldWordAtReturn = ValueOf(m_values[{Controlword, 0}]);
}

void Schedule::CloseStartScreen()
{
    if (m_runningStart == 0)
        return;
    if (m_starts[m_runningStart - 1].wordSent)
        m_stopOwed = true;
    m_closes.append({static_cast<int>(m_frames.size()), m_stopOwed, LineCallOnWire()});
    m_starts[m_runningStart - 1].running = false;
    m_runningStart = 0;
    modCANobjects::CancelStarts(true);
}

int Schedule::LineCallOnWire() const
{
    for (size_t i = 0; i < m_calls.size(); ++i) {
        const Call &call = *m_calls[i];
        if (call.kind == Call::Kind::LineWrite && call.returnedAt < 0 && !call.frames.isEmpty())
            return static_cast<int>(i);
    }
    return -1;
}

QString Schedule::Wire() const
{
    QStringList texts;
    for (const Sent &f : m_frames) {
        // time:object.sub=data@node/baud, commands given before it, what the
        // drive made of it, and when it took it up where that was later.
        texts << QStringLiteral("%1:%2.%3%4%5@%6/%7c%8%9%10")
                     .arg(f.at)
                     .arg(f.object, 4, 16)
                     .arg(f.sub)
                     .arg(f.write ? "=" : "?")
                     .arg(QString::fromLatin1(f.data.toHex()))
                     .arg(f.node)
                     .arg(f.baud)
                     .arg(f.commands)
                     .arg(!f.heard ? "(unheard)" : f.answer < 0 ? "" : m_answers[f.answer].lost ? "(answer lost)"
                                      : m_answers[f.answer].refusal ? QStringLiteral("(refused, due %1)").arg(m_answers[f.answer].due)
                                                                    : QStringLiteral("(due %1)").arg(m_answers[f.answer].due))
                     .arg(f.takenAt > f.at ? QStringLiteral("[taken@%1]").arg(f.takenAt) : QString());
    }
    static const char *const kinds[] = {"Stop", "ShutDown", "QuitError", "SetMode"};
    for (qsizetype n = 0; n < m_commands.size(); ++n) {
        const GivenCommand &c = m_commands[n];
        texts << QStringLiteral("\n  command %1: %2 given at %3 after frame %4%5, returned %6 at %7")
                     .arg(n + 1).arg(kinds[int(c.kind)]).arg(c.at).arg(c.framesAtGive)
                     .arg(c.stopOwed ? ", a Stop owed" : "").arg(c.ok).arg(c.returnedAt);
    }
    for (qsizetype k = 0; k < m_closes.size(); ++k)
        texts << QStringLiteral("\n  close %1 after frame %2%3").arg(k + 1).arg(m_closes[k].framesAtClose)
                     .arg(m_closes[k].stopOwed ? ", start word out" : "");
    for (const Told &t : told)
        texts << QStringLiteral("\n  told at %1: %2").arg(t.at).arg(QString(t.text).replace("\r\n", " / "));
    return texts.join(' ');
}

Schedule::Figures &Schedule::Figures::operator+=(const Figures &o)
{
    schedules += o.schedules;
    toARunningDrive += o.toARunningDrive;
    answers += o.answers;
    lost += o.lost;
    inTime += o.inTime;
    late += o.late;
    lineWrites += o.lineWrites;
    lineWritesWhileOwed += o.lineWritesWhileOwed;
    lineWritesAsked += o.lineWritesAsked;
    lineWritesStayed += o.lineWritesStayed;
    return *this;
}

std::string Schedule::Figures::Text() const
{
    const auto percent = [](int64_t part, int64_t whole) {
        return QString::number(whole > 0 ? 100.0 * double(part) / double(whole) : 0.0, 'f', 1) + QStringLiteral(" %");
    };
    return QStringLiteral("%1 schedules; a command given to a drive in \"operation enabled\" in %2; of %3 answers %4 "
                          "lost, %5 before the time-out, %6 at or after it; %7 writes of a new node or rate, %8 of "
                          "them while answers were owed, %9 asked after at the old setting, %10 answered there")
        .arg(schedules).arg(percent(toARunningDrive, schedules)).arg(answers).arg(percent(lost, answers))
        .arg(percent(inTime, answers)).arg(percent(late, answers)).arg(lineWrites)
        .arg(percent(lineWritesWhileOwed, lineWrites)).arg(lineWritesAsked).arg(lineWritesStayed)
        .toStdString();
}

Schedule::Figures Schedule::Measure() const
{
    Figures figures;
    figures.schedules = 1;
    for (const Answer &answer : m_answers) {
        ++figures.answers;
        if (answer.lost || answer.deliveredAt < 0)
            ++figures.lost;
        else if (answer.deliveredAt < m_frames[answer.sent].at + TimeOutMs)
            ++figures.inTime;
        else
            ++figures.late;
    }
    for (const auto &call : m_calls) {
        if (call->kind == Call::Kind::LineWrite && !call->frames.isEmpty()) {
            ++figures.lineWrites;
            figures.lineWritesWhileOwed += call->whileOwed ? 1 : 0;
            figures.lineWritesAsked += call->questions.isEmpty() ? 0 : 1;
            figures.lineWritesStayed += std::any_of(call->questions.begin(), call->questions.end(), [this](int f) {
                return m_frames[f].answer >= 0 && m_answers[m_frames[f].answer].deliveredAt >= 0;
            }) ? 1 : 0;
        }
    }
    figures.toARunningDrive = std::any_of(m_commands.begin(), m_commands.end(),
                                          [](const GivenCommand &c) { return c.toARunningDrive; }) ? 1 : 0;
    return figures;
}

QStringList Schedule::Faults() const
{
    QStringList faults;
    const QByteArray stopWord = le(0x07, 2);
    const int retries = gRS232 ? gRS232->objTLComm().MaxRetry() : 0;

    // The calls: attempts, answers, and what they reported.
    for (const auto &callPtr : m_calls) {
        const Call &call = *callPtr;
        const QString name = QStringLiteral("the %1 of %2.%3 asked at %4")
                                 .arg(call.kind == Call::Kind::Read ? "read" : "write")
                                 .arg(call.object, 4, 16).arg(call.sub).arg(call.askedAt);
        if (call.returnedAt < 0) {
            faults << name + QStringLiteral(" never returned");
            continue;
        }
        const int allowed = (call.kind == Call::Kind::LineWrite ? std::max(retries, 3) : retries) + 1;
        if (call.frames.size() > allowed)
            faults << name + QStringLiteral(": %1 attempts, more than %2").arg(call.frames.size()).arg(allowed);
        if (call.questions.size() > allowed)
            faults << name + QStringLiteral(": asked %1 times at the old node or rate, more than %2").arg(call.questions.size()).arg(allowed);
        int firstAnswer = INT32_MAX;
        bool carriedOut = false;
        QList<int32_t> answered;
        for (const int f : call.frames) {
            const Sent &sent = m_frames[f];
            carriedOut = carriedOut || sent.carriedOut;
            if (sent.answer >= 0 && m_answers[sent.answer].deliveredAt >= 0) {
                firstAnswer = std::min(firstAnswer, m_answers[sent.answer].deliveredAt);
                if (!m_answers[sent.answer].refusal)
                    answered << m_answers[sent.answer].value;
            }
        }
        if (call.kind != Call::Kind::Read) {
            for (const int f : call.frames) {
                if (m_frames[f].at > firstAnswer)
                    faults << name + QStringLiteral(": sent again at %1 after an answer to it arrived").arg(m_frames[f].at);
            }
            // Asked before a user's command, it goes out no more after it;
            // a write that moves the line keeps its attempts once it went out.
            const bool keeps = call.kind == Call::Kind::LineWrite && !call.frames.isEmpty();
            for (const int f : call.frames) {
                if (m_frames[f].commands > call.commands && !(keeps && m_frames[call.frames.first()].commands == call.commands))
                    faults << name + QStringLiteral(": a frame went out at %1, after a command given later").arg(m_frames[f].at);
            }
        }
        if (call.kind == Call::Kind::Write) {
            if (call.ok && !carriedOut)
                faults << name + QStringLiteral(": reported as written, but the drive never carried it out");
            if (call.result.ending == CallResult::Ending::Refused && carriedOut)
                faults << name + QStringLiteral(": reported as refused, but the drive carried it out");
            if (call.result.ending == CallResult::Ending::NotSent && !call.frames.isEmpty())
                faults << name + QStringLiteral(": reported as not sent, but it went out");
        }
        if (call.kind == Call::Kind::Read && call.ok && !answered.contains(call.value))
            faults << name + QStringLiteral(" gave %1, which the drive gave in no answer to it").arg(call.value);
    }

    // Start steps and words: none once a command or a close came after the
    // start began. A start's frames are the controlwords that enable
    // operation and its target, sent while it ran.
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        const Sent &f = m_frames[i];
        const bool startFrame = (f.object == Controlword && f.write && EnablesOperation(ValueOf(f.data)))
            || (f.object == DriveObject::TargetPosition && f.write);
        if (!startFrame)
            continue;
        if (f.starts == 0) {
            faults << QStringLiteral("frame %1: a start's word before any start").arg(i);
            continue;
        }
        const Start &s = m_starts[f.starts - 1];
        if (f.commands != s.commands || f.closes != s.closes)
            faults << QStringLiteral("frame %1: a step or word of a start after a command or a close that ended it").arg(i);
    }

    // A start's word follows only steps the program knows the drive took:
    // each write the start made before it (the remote mode, the mode, the
    // shutdown and switch-on words, the target, a word before it) has one
    // of its attempts answered by the drive's acknowledgement. A step
    // refused, unanswered or answered only with an answer that is not
    // surely its own ends the start.
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        const Sent &word = m_frames[i];
        if (word.object != Controlword || !word.write || !EnablesOperation(ValueOf(word.data)) || word.starts == 0)
            continue;
        const Start &s = m_starts[word.starts - 1];
        std::map<std::pair<int, QByteArray>, bool> steps;  // a step's object and data: acknowledged before the word
        for (qsizetype k = 0; k < i; ++k) {
            const Sent &step = m_frames[k];
            if (!step.write || step.starts != word.starts || step.commands != s.commands || step.closes != s.closes
                || (step.object == word.object && step.data == word.data))
                continue;
            const bool isStep = step.object == Controlword || step.object == ModeSet
                || step.object == DriveObject::ControlLocation || step.object == DriveObject::TargetPosition;
            if (!isStep)
                continue;
            const bool acknowledged = step.answer >= 0 && !m_answers[step.answer].refusal
                && m_answers[step.answer].deliveredAt >= 0 && m_answers[step.answer].deliveredAt <= word.at;
            steps[{step.object, step.data}] = steps[{step.object, step.data}] || acknowledged;
        }
        for (const auto &[step, acknowledged] : steps) {
            if (!acknowledged)
                faults << QStringLiteral("frame %1: a start's word after its step %2=%3 that the drive did not acknowledge")
                              .arg(i).arg(step.first, 4, 16).arg(QString::fromLatin1(step.second.toHex()));
        }
    }

    // The commands on the wire.
    const auto heardFrom = [this](int from, int to, const std::function<bool(const Sent &)> &ofIt) {
        for (int i = from; i < to && i < m_frames.size(); ++i) {
            if (ofIt(m_frames[i]) && m_frames[i].heard)
                return true;
        }
        return false;
    };
    const auto wordsOf = [](const GivenCommand &c) {
        switch (c.kind) {
        case Command::Stop: return QList<int32_t>{0x07};
        case Command::ShutDown: return QList<int32_t>{0x06};
        case Command::QuitError: return QList<int32_t>{0x80, 0x06};
        case Command::SetMode: return QList<int32_t>{0x06};
        }
        return QList<int32_t>{};
    };
    // The telegram due right after the attempt on the wire when a command
    // was given, or a start's screen closed: after every attempt of a write
    // that moves the line, the newest command's first, or the program's own
    // Stop where one was owed.
    const auto firstAfter = [this](int frames, int lineCall) {
        int i = frames;
        if (lineCall >= 0) {
            const Call &line = *m_calls[static_cast<size_t>(lineCall)];
            while (i < m_frames.size() && (line.frames.contains(i) || line.questions.contains(i)))
                ++i;
        }
        return i;
    };
    const auto isFirstOf = [&](int number, const Sent &f) {
        const GivenCommand &c = m_commands[number - 1];
        if (c.kind == Command::SetMode)
            return c.stopOwed ? (f.object == Controlword && f.data == stopWord) : (f.object == Statusword && !f.write);
        return f.object == Controlword && f.write && f.data == le(wordsOf(c).first(), 2);
    };
    // What the user was told while a command ran, but not inside a newer
    // command given meanwhile.
    const auto toldFor = [this](qsizetype n) {
        const GivenCommand &c = m_commands[n];
        QList<int> own;
        for (int t = c.messagesAtGive; t < c.messagesAtReturn; ++t) {
            bool nested = false;
            for (qsizetype k = n + 1; k < m_commands.size(); ++k) {
                const GivenCommand &newer = m_commands[k];
                nested = nested || (newer.messagesAtGive <= t && (newer.returnedAt < 0 || t < newer.messagesAtReturn));
            }
            if (!nested)
                own << t;
        }
        return own;
    };
    for (qsizetype n = 0; n < m_commands.size(); ++n) {
        const GivenCommand &c = m_commands[n];
        const QString what = QStringLiteral("command %1").arg(n + 1);
        const int at = firstAfter(c.framesAtGive, c.lineCall);
        // A newer command given before the telegram due went out goes instead.
        int newest = static_cast<int>(n + 1);
        for (qsizetype k = n + 1; k < m_commands.size() && m_commands[k].framesAtGive <= at; ++k)
            newest = static_cast<int>(k + 1);
        if (at >= m_frames.size()) {
            faults << what + QStringLiteral(": nothing went out after it");
            continue;
        }
        if (!isFirstOf(newest, m_frames[at]))
            faults << what + QStringLiteral(": frame %1 is not the telegram due next").arg(at);
        const bool superseded = n + 1 < m_commands.size()
            && (c.returnedAt < 0 || m_commands[n + 1].at <= c.returnedAt);
        // It reaches the drive: one of its telegrams is heard there, or the
        // drive holds its word when the program, having read it back, takes
        // it as done; unless the user's newer command came first.
        const bool holdsIt = c.ok && c.kind != Command::SetMode && c.returnedAt >= 0
            && c.heldWordAtReturn == wordsOf(c).last();
        if (!superseded && !holdsIt) {
            const int to = c.returnedAt >= 0 ? c.framesAtReturn : static_cast<int>(m_frames.size());
            const bool reached = c.kind == Command::SetMode
                ? heardFrom(at, to, [](const Sent &f) { return f.object == Statusword || f.object == Controlword || f.object == ModeSet || f.object == ModeShown; })
                : heardFrom(at, to, [&](const Sent &f) { return f.object == Controlword && f.write && wordsOf(c).contains(ValueOf(f.data)); });
            if (!reached)
                faults << what + QStringLiteral(": none of its telegrams reached the drive");
        }
        // No controlword of an older command once a newer one was given:
        // after a Stop only Stops (and the program's own), after a Shut Down
        // only its word.
        if (n + 1 < m_commands.size()) {
            const GivenCommand &newer = m_commands[n + 1];
            QList<int32_t> allowed = wordsOf(newer);
            allowed << 0x07;  // the program's own Stop, or a Stop given later
            for (qsizetype k = n + 2; k < m_commands.size(); ++k)
                allowed << wordsOf(m_commands[k]);
            for (int i = newer.framesAtGive; i < m_frames.size(); ++i) {
                const Sent &f = m_frames[i];
                // A start begun since shuts the drive down for its mode.
                const bool ofANewerStart = f.starts > newer.startsAtGive;
                if (f.object == Controlword && f.write && !EnablesOperation(ValueOf(f.data)) && !allowed.contains(ValueOf(f.data))
                    && !ofANewerStart)
                    faults << what + QStringLiteral(": its word at frame %1 after a newer command").arg(i);
            }
        }
        if (c.returnedAt < 0)
            continue;
        const QList<int> own = toldFor(n);
        const bool toldSomething = !own.isEmpty();
        const bool stops = c.kind != Command::SetMode;
        // Taken: the drive is not enabled when it returns (no start can
        // begin while a command waits).
        if (stops && c.ok && c.enabledAtReturn)
            faults << what + QStringLiteral(": reported as taken, but the drive is enabled");
        // Failed: the user is told, unless his newer command superseded it.
        if (!c.ok && !superseded && !toldSomething && c.kind != Command::QuitError)
            faults << what + QStringLiteral(": failed and nothing was told");
        // Told as plainly refused: the drive did not carry out its word
        // (before the user's next command, whose Stop may follow).
        if (c.kind == Command::Stop) {
            const int ownUntil = n + 1 < m_commands.size() ? std::min(c.framesAtReturn, m_commands[n + 1].framesAtGive)
                                                          : c.framesAtReturn;
            for (const int t : own) {
                if (told[t].text != clsRS232::WriteFailureText(Controlword, 0, 0x07, 2))
                    continue;
                for (int i = c.framesAtGive; i < ownUntil; ++i) {
                    if (m_frames[i].object == Controlword && m_frames[i].data == stopWord && m_frames[i].carriedOut)
                        faults << what + QStringLiteral(": told as refused, but the drive carried out its Stop at frame %1").arg(i);
                }
            }
        }
    }
    // A start ended after its word went out by a close is followed by the
    // program's own Stop, unless the user gave a command before it went out
    // (his command goes instead; the rules of commands judge it).
    for (qsizetype k = 0; k < m_closes.size(); ++k) {
        if (!m_closes[k].stopOwed)
            continue;
        const int at = firstAfter(m_closes[k].framesAtClose, m_closes[k].lineCall);
        bool commandFirst = false;
        for (const GivenCommand &c : m_commands)
            commandFirst = commandFirst || (c.framesAtGive >= m_closes[k].framesAtClose && c.framesAtGive <= at);
        if (!commandFirst && (at >= m_frames.size() || m_frames[at].object != Controlword || m_frames[at].data != stopWord))
            faults << QStringLiteral("close %1: the program's own Stop is not the telegram due next").arg(k + 1);
    }
    // After the user's last command the drive is not enabled, unless a newer
    // start was asked or the command failed and the user was told.
    if (!m_commands.isEmpty() && m_state == State::Enabled) {
        const GivenCommand &last = m_commands.last();
        const bool newerStart = static_cast<int>(m_starts.size()) > last.startsAtGive;
        const bool toldFailure = !last.ok && last.messagesAtReturn > last.messagesAtGive;
        if (!newerStart && !toldFailure)
            faults << QStringLiteral("the drive is enabled after the user's last command");
    }
    return faults;
}

uint32_t EnvNumber(const char *name, uint32_t fallback)
{
    bool ok = false;
    const uint32_t value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

TEST(CommandSchedules, NothingAskedBeforeTheUsersCommandReachesTheDriveAfterItAndWhatIsToldAgreesWithTheDrive)
{
    const uint32_t only = EnvNumber("CORVANE_SCHEDULE_SEED", 0);
    const uint32_t count = only != 0 ? 1 : EnvNumber("CORVANE_SCHEDULES", 3000);
    int failed = 0;
    Schedule::Figures figures;
    for (uint32_t i = 0; i < count && failed < 3; ++i) {
        const uint32_t seed = only != 0 ? only : 1 + i;
        Schedule schedule(seed);
        const bool finished = schedule.Run();
        QStringList faults = schedule.Faults();
        if (!finished)
            faults.prepend(QStringLiteral("the schedule did not finish"));
        if (!faults.isEmpty()) {
            ++failed;
            ADD_FAILURE() << "seed " << seed << " (replay with CORVANE_SCHEDULE_SEED=" << seed << "):\n  "
                          << faults.join(QStringLiteral("\n  ")).toStdString() << "\n  wire: " << schedule.Wire().toStdString();
        }
        figures += schedule.Measure();
        CommObjRig::pump();
    }
    std::printf("%s\n", figures.Text().c_str());
    // What is proven of a running drive holds only where schedules reach
    // one: a share too small leaves the Stop on a running drive unproven.
    if (only == 0 && figures.schedules >= 100) {
        EXPECT_GE(3 * figures.toARunningDrive, figures.schedules) << "too few schedules give a command to a running drive";
    }
}

} // namespace
