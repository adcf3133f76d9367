// Random schedules of everything that shares the line, over the in-memory
// port: polls (continuous and by the timer), plain reads and writes of
// several callers, writes that change the line (baud rate, node), starts of
// the motor, the user's commands at random moments (also inside another
// command's pause), start screens closed, P999 resets, and a drive whose
// answers come at once, late, after the time-out, never, as refusals, or
// lie waiting in the port's buffer when the time-out fires. After each
// schedule the wire is judged:
//   - no frame of a write goes out once a user's command was given after
//     the write was asked (neither a queued one nor a resend), and none of
//     a command once a newer one was given;
//   - a command's first telegram is the one right after the attempt that
//     was on the wire when it was given;
//   - no step or word of a start goes out once a command was given or its
//     screen closed after the start began; a start ended after its word
//     went out by anything but the user's Stop or Shut Down ends with the
//     program's own Stop as the next telegram;
//   - every call returns, and a read's value is one the drive held for that
//     object.
// Each schedule has a seed; a failing one is printed, and
// CORVANE_SCHEDULE_SEED=<seed> runs it alone. CORVANE_SCHEDULES=<n> sets how
// many run (a few thousand by default).
#include "CommObjRig.h"
#include "EngineRig.h"
#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/StartSequence.h"
#include "services/globals.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

using modCANobjects::Command;

constexpr int Controlword = DriveObject::Controlword;
constexpr int TargetPosition = 0x607A;   // a start's step
constexpr int TargetVelocity = 0x6042;   // the second step of a mode change
constexpr int FirstPlainWrite = 0x2100;  // plain writes: one object each
constexpr int FirstPlainRead = 0x2200;   // plain reads
constexpr int Steps = 40;
constexpr int MostPendingCommands = 3;

// Little-endian bytes as a number.
int32_t ValueOf(const QByteArray &bytes)
{
    uint32_t value = 0;
    for (qsizetype i = 0; i < bytes.size() && i < 4; ++i)
        value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    return static_cast<int32_t>(value);
}

// One frame the program wrote, with the program's state at that moment.
struct Frame {
    int object = 0;
    bool write = false;
    QByteArray data;
    int node = 0;
    int32_t baud = 0;
    int commands = 0;       // user commands given so far
    int closes = 0;         // start screens closed so far
    bool heard = false;     // it came at the drive's rate and node
};

// A blocking call of the schedule: what it asks and when it was asked.
struct Call {
    enum class Kind { Read, Write, LineWrite, StartStep, StartWord, CommandWrite };
    Kind kind;
    int object;
    QByteArray data;        // a write's bytes
    int commands;           // commands given when it was asked (a command's: its own number)
    int closes;
    int start = 0;          // the start it belongs to (1-based), 0 for none
    bool returned = false;
    bool ok = false;
    int32_t value = 0;
};

struct GivenCommand {
    Command kind;
    int framesAtGive;       // frames written when it was given
    bool stopOwed;          // a start ended after its word went out, not stopped since
};

struct Close {
    int framesAtClose;
    bool stopOwed;
};

struct Start {
    int commands;
    int closes;
    bool running = true;
    bool wordSent = false;
};

class Schedule {
public:
    explicit Schedule(uint32_t seed) : m_random(seed) {}

    // Runs the schedule to its end; false when a call never returned.
    bool Run()
    {
        m_rig.open();
        gRS232->objTLComm().setMaxRetry(static_cast<int16_t>(Pick(0, 3)));
        m_rig.setParam(22, 3);
        m_prompt->answerFurtherMsgBoxes(Mb::OK);
        m_rig.port->onWrite = [this](const QByteArray &bytes) { Drive(bytes); };
        for (int k = 0; k < 4; ++k) {
            m_driveValues[{FirstPlainRead + k, 0}] = le(0x1000 + 0x100 * k, 2);
            m_history[FirstPlainRead + k].insert(0x1000 + 0x100 * k);
        }
        m_driveValues[{DriveObject::Statusword, 0}] = le(0x0231, 2);
        Post();
        for (int turn = 0; turn < 200000 && !Finished(); ++turn)
            QCoreApplication::processEvents();
        return Finished();
    }

    // The wire's judgement: empty when every rule held.
    QStringList Faults() const;
    QString Wire() const;

private:
    bool Finished() const { return m_steps >= Steps && m_pendingCalls == 0 && m_deliveries.empty() && !m_pausing; }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    void Post()
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { Tick(); }, Qt::QueuedConnection);
    }
    void Tick();
    void Act();
    void Deliver();

    // The in-memory drive: takes a request at its node and rate, carries out
    // a write unless it refuses it, and answers in the way the schedule picks.
    void Drive(const QByteArray &bytes);
    void ApplyWrite(int object, int sub, const QByteArray &data);

    // The schedule's callers.
    void PlainRead();
    void PlainWrite();
    void LineWrite();
    void RunStart();
    void GiveCommand(Command kind);
    void CloseStartScreen();
    bool Write(Call &call, int16_t length, const Caller &by = {});
    int StartWordTag() { return ++m_tags; }

    CommObjRig m_rig;
    ScriptedPromptInstaller m_prompt;
    std::mt19937 m_random;
    int m_steps = 0;
    bool m_quiet = false;
    int m_tags = 0;
    int m_pendingCalls = 0;
    int m_pendingCommands = 0;
    int m_pausing = 0;
    std::vector<std::function<void()>> m_deliveries;

    QList<Frame> m_frames;
    std::vector<std::shared_ptr<Call>> m_calls;
    QList<GivenCommand> m_commands;
    QList<Close> m_closes;
    QList<Start> m_starts;
    int m_runningStart = 0;
    // A start ended after its word went out, and no Stop has gone out since.
    bool m_stopOwed = false;

    std::map<std::pair<int, int>, QByteArray> m_driveValues;
    std::map<int, std::set<int32_t>> m_history;
    int m_driveNode = 1;
    int32_t m_driveBaud = 38400;
};

void Schedule::Tick()
{
    if (m_steps < Steps) {
        ++m_steps;
        Post();
        Act();
        return;
    }
    // Nothing more is asked for: polling ends, so the line falls quiet once
    // the calls have returned.
    if (!m_quiet) {
        m_quiet = true;
        gRS232->RemovePollObj(-1, -1);
    }
    // The schedule has given all it gives: the drive's answers and the
    // time-outs still due come, until every call has returned.
    if (Finished())
        return;
    Post();
    Deliver();
}

void Schedule::Deliver()
{
    if (!m_deliveries.empty()) {
        const size_t at = static_cast<size_t>(Pick(0, static_cast<int>(m_deliveries.size()) - 1));
        const std::function<void()> delivery = std::move(m_deliveries[at]);
        m_deliveries.erase(m_deliveries.begin() + static_cast<std::ptrdiff_t>(at));
        delivery();
    } else if (m_rig.timeOut->Running()) {
        m_rig.timeOut->fire();
    }
}

void Schedule::Act()
{
    switch (Pick(0, 13)) {
    case 0: PlainRead(); break;
    case 1: PlainWrite(); break;
    case 2:
        if (Chance(30))
            LineWrite();
        break;
    case 3: RunStart(); break;
    case 4: GiveCommand(Command::Stop); break;
    case 5: GiveCommand(Chance(50) ? Command::ShutDown : Command::SetMode); break;
    case 6: CloseStartScreen(); break;
    case 7:
        if (Chance(50))
            gRS232->AddPollObj(static_cast<int16_t>(Chance(50) ? DriveObject::Statusword : FirstPlainRead + Pick(0, 3)), 0);
        else if (!gPollObjs.empty())
            gRS232->RemovePollObj(gPollObjs.begin()->second.iObjIdx, 0);
        break;
    case 8:
        gPollInterval = Chance(50) ? 0 : 50;
        gRS232->DoPolling(true);
        break;
    case 9: m_rig.pollTimer->fire(); break;
    case 10:
        if (Chance(20))
            gRS232->Reset999();
        break;
    case 11:
        if (m_rig.timeOut->Running())
            m_rig.timeOut->fire();
        break;
    default: Deliver(); break;
    }
}

void Schedule::Drive(const QByteArray &bytes)
{
    Frame frame;
    frame.node = uint8_t(bytes[2]) & 0x7F;
    const int blk = uint8_t(bytes[3]);
    frame.object = uint8_t(bytes[4]) | (uint8_t(bytes[5]) << 8);
    const int sub = uint8_t(bytes[6]);
    frame.write = (blk & 3) == 2;
    frame.data = bytes.mid(7, bytes.size() - 8);
    frame.baud = m_rig.port->Baud();
    frame.commands = static_cast<int>(m_commands.size());
    frame.closes = static_cast<int>(m_closes.size());
    m_frames << frame;
    // A start's word went out; the program's own Stop (the start's own,
    // after its word got no answer) leaves no Stop due for it any more.
    if (frame.object == Controlword && frame.data == le(0x07, 2))
        m_stopOwed = false;
    if (frame.object == Controlword && m_runningStart > 0) {
        if ((ValueOf(frame.data) & 0x0F) == 0x0F)
            m_starts[m_runningStart - 1].wordSent = true;
        else if (frame.data == le(0x07, 2))
            m_starts[m_runningStart - 1].wordSent = false;
    }

    // At another rate or node the request is noise to the drive.
    m_frames.last().heard = frame.baud == m_driveBaud && frame.node == m_driveNode;
    if (!m_frames.last().heard) {
        m_deliveries.push_back([this] {
            if (m_rig.timeOut->Running())
                m_rig.timeOut->fire();
        });
        return;
    }
    const int node = m_driveNode;
    const int fate = Pick(1, 100);
    const bool refused = fate <= 10;
    QByteArray answer;
    if (refused) {
        answer = errorAnswer(frame.object, sub, 0x08000022, node);
    } else if (frame.write) {
        answer = writeAck(frame.object, sub, node);
        ApplyWrite(frame.object, sub, frame.data);
    } else {
        const auto known = m_driveValues.find({frame.object, sub});
        answer = known == m_driveValues.end() ? errorAnswer(frame.object, sub, 0x06020000, node)
                                              : readAnswer(frame.object, sub, known->second, node);
    }
    const auto feed = [this, answer] { m_rig.port->feed(answer); };
    const auto timeOut = [this] {
        if (m_rig.timeOut->Running())
            m_rig.timeOut->fire();
    };
    if (fate <= 50) {
        feed();                                       // at once (or refused)
    } else if (fate <= 62) {
        m_deliveries.push_back(feed);                 // late
    } else if (fate <= 74) {
        m_deliveries.push_back(timeOut);              // lost
    } else if (fate <= 86) {
        m_deliveries.push_back([feed, timeOut] {      // waiting in the buffer at the time-out
            feed();
            timeOut();
        });
    } else {
        m_deliveries.push_back(timeOut);              // after the time-out: a stray one
        m_deliveries.push_back(feed);
    }
}

void Schedule::ApplyWrite(int object, int sub, const QByteArray &data)
{
    m_driveValues[{object, sub}] = data;
    const int32_t value = ValueOf(data);
    m_history[object].insert(value);
    // The drive switches once its acknowledgement has left.
    if (object == DriveObject::BaudCode && sub == 0 && value >= 0 && value <= 4)
        m_driveBaud = 2400 << value;
    if (object == DriveObject::NodeAddress && sub == 0 && value >= 1 && value <= 127)
        m_driveNode = value;
}

bool Schedule::Write(Call &call, int16_t length, const Caller &by)
{
    const int32_t value = ValueOf(call.data);
    ++m_pendingCalls;
    call.ok = gRS232->WriteValue(static_cast<int16_t>(call.object), 0, value, length, true, nullptr, by);
    call.returned = true;
    --m_pendingCalls;
    return call.ok;
}

void Schedule::PlainRead()
{
    auto call = std::make_shared<Call>(Call{Call::Kind::Read, FirstPlainRead + Pick(0, 3), {}, int(m_commands.size()),
                                            int(m_closes.size())});
    m_calls.push_back(call);
    int16_t length = 0;
    ++m_pendingCalls;
    call->ok = gRS232->ReadValue(static_cast<int16_t>(call->object), 0, call->value, length, true);
    call->returned = true;
    --m_pendingCalls;
}

void Schedule::PlainWrite()
{
    // Half of them to the objects that are read too: a late answer to the
    // one must not be taken for the other.
    const int tag = ++m_tags;
    const int object = Chance(50) ? FirstPlainRead + Pick(0, 3) : FirstPlainWrite + tag % 64;
    auto call = std::make_shared<Call>(Call{Call::Kind::Write, object, le(tag, 2), int(m_commands.size()),
                                            int(m_closes.size())});
    m_calls.push_back(call);
    Write(*call, 2);
}

void Schedule::LineWrite()
{
    const bool baud = Chance(50);
    const int value = baud ? Pick(2, 4) : Pick(1, 3);
    auto call = std::make_shared<Call>(Call{Call::Kind::LineWrite, baud ? DriveObject::BaudCode : DriveObject::NodeAddress,
                                            le(value, 2), int(m_commands.size()), int(m_closes.size())});
    m_calls.push_back(call);
    Write(*call, 2);
}

void Schedule::RunStart()
{
    // One start at a time, as the remote screens allow.
    if (m_runningStart > 0)
        return;
    m_starts.append({int(m_commands.size()), int(m_closes.size())});
    m_runningStart = static_cast<int>(m_starts.size());
    m_stopOwed = false;
    const int start = m_runningStart;
    StartSequence sequence;
    const int tag = ++m_tags;
    auto step = std::make_shared<Call>(Call{Call::Kind::StartStep, TargetPosition, le(tag, 4), int(m_commands.size()),
                                            int(m_closes.size()), start});
    m_calls.push_back(step);
    ++m_pendingCalls;
    step->ok = sequence.Write(TargetPosition, 0, tag, 4);
    step->returned = true;
    --m_pendingCalls;
    if (step->ok) {
        // The start word carries its start's tag in its high byte.
        const int32_t word = 0x0F | (StartWordTag() & 0x7F) << 8;
        auto send = std::make_shared<Call>(Call{Call::Kind::StartWord, Controlword, le(word, 2), step->commands,
                                                step->closes, start});
        m_calls.push_back(send);
        ++m_pendingCalls;
        send->ok = sequence.Send(word);
        send->returned = true;
        --m_pendingCalls;
    }
    m_starts[start - 1].running = false;
    if (m_runningStart == start)
        m_runningStart = 0;
}

void Schedule::GiveCommand(Command kind)
{
    if (m_pendingCommands >= MostPendingCommands)
        return;
    // A start the command ends after its word went out is owed a Stop; the
    // user's Stop or Shut Down is one, Set Mode sends the program's own.
    if (m_runningStart > 0 && m_starts[m_runningStart - 1].wordSent)
        m_stopOwed = true;
    if (kind != Command::SetMode)
        m_stopOwed = false;
    m_commands.append({kind, static_cast<int>(m_frames.size()), m_stopOwed});
    const int number = static_cast<int>(m_commands.size());
    if (m_runningStart > 0) {
        m_starts[m_runningStart - 1].running = false;
        m_runningStart = 0;
    }
    ++m_pendingCommands;
    modCANobjects::UserCommand(kind, [this, kind, number](const Caller &by) {
        // Each command's words carry its number in the high byte.
        const int low = kind == Command::Stop ? 0x07 : 0x06;
        auto first = std::make_shared<Call>(Call{Call::Kind::CommandWrite, Controlword, le(low | (number & 0x7F) << 8, 2),
                                                 number, int(m_closes.size())});
        m_calls.push_back(first);
        if (!Write(*first, 2, by) || kind != Command::SetMode)
            return;
        // A mode change pauses between its steps, and the line goes on
        // meanwhile; then its second step.
        ++m_pausing;
        QEventLoop pause;
        int turns = Pick(1, 6);
        std::function<void()> count = [&] {
            if (--turns <= 0)
                pause.exit(0);
            else
                QMetaObject::invokeMethod(&pause, count, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&pause, count, Qt::QueuedConnection);
        pause.exec();
        --m_pausing;
        auto second = std::make_shared<Call>(Call{Call::Kind::CommandWrite, TargetVelocity, le(number, 2), number,
                                                  int(m_closes.size())});
        m_calls.push_back(second);
        Write(*second, 2, by);
    });
    --m_pendingCommands;
}

void Schedule::CloseStartScreen()
{
    if (m_runningStart == 0)
        return;
    if (m_starts[m_runningStart - 1].wordSent)
        m_stopOwed = true;
    m_closes.append({static_cast<int>(m_frames.size()), m_stopOwed});
    m_starts[m_runningStart - 1].running = false;
    m_runningStart = 0;
    modCANobjects::CancelStarts(true);
}

QString Schedule::Wire() const
{
    QStringList texts;
    for (const Frame &f : m_frames)
        texts << QStringLiteral("%1%2%3@%4/%5c%6").arg(f.object, 4, 16).arg(f.write ? "=" : "?").arg(QString::fromLatin1(f.data.toHex())).arg(f.node).arg(f.baud).arg(f.commands);
    static const char *const kinds[] = {"Stop", "ShutDown", "QuitError", "SetMode"};
    for (qsizetype n = 0; n < m_commands.size(); ++n)
        texts << QStringLiteral("\n  command %1: %2 given after frame %3%4").arg(n + 1).arg(kinds[int(m_commands[n].kind)])
                     .arg(m_commands[n].framesAtGive).arg(m_commands[n].stopOwed ? ", a Stop owed" : "");
    for (qsizetype k = 0; k < m_closes.size(); ++k)
        texts << QStringLiteral("\n  close %1 after frame %2%3").arg(k + 1).arg(m_closes[k].framesAtClose)
                     .arg(m_closes[k].stopOwed ? ", start word out" : "");
    return texts.join(' ');
}

QStringList Schedule::Faults() const
{
    QStringList faults;
    const QByteArray ownStop = le(0x07, 2);
    // Frames of writes: each must belong to a pending call of that content
    // for which no command (or start screen's close, for a start) came
    // since it was asked.
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        const Frame &f = m_frames[i];
        if (!f.write)
            continue;
        if (f.object == DriveObject::ChangedParameter || (f.object == Controlword && f.data == ownStop))
            continue;
        bool owned = false;
        bool anyCall = false;
        for (const auto &call : m_calls) {
            if (call->object != f.object || call->data != f.data)
                continue;
            anyCall = true;
            const bool start = call->kind == Call::Kind::StartStep || call->kind == Call::Kind::StartWord;
            if (call->commands == f.commands && (!start || call->closes == f.closes))
                owned = true;
        }
        if (!anyCall)
            faults << QStringLiteral("frame %1: a write nobody asked for").arg(i);
        else if (!owned)
            faults << QStringLiteral("frame %1: a write asked before the user's command (or a cancelled start) went out after it").arg(i);
    }
    // A command's first telegram comes right after the attempt that was on
    // the wire when it was given: its own, or the program's own Stop first
    // where a mode change ended a start after its word went out. A newer
    // command given before that telegram went out goes instead (the older
    // one's write is then never sent). The program's own Stop after a start
    // screen closed comes next in the same way.
    const auto newestGivenAt = [this](int frames) {
        int newest = 0;
        for (qsizetype n = 0; n < m_commands.size(); ++n) {
            if (m_commands[n].framesAtGive == frames)
                newest = static_cast<int>(n + 1);
        }
        return newest;
    };
    const auto isFirstOf = [this, &ownStop](int number, const Frame &f) {
        const GivenCommand &c = m_commands[number - 1];
        if (c.kind == Command::SetMode && c.stopOwed)
            return f.data == ownStop;
        return f.object == Controlword && f.data == le((c.kind == Command::Stop ? 0x07 : 0x06) | (number & 0x7F) << 8, 2);
    };
    const auto checkNext = [&](int frames, bool ownStopDue, const QString &what) {
        const int newest = newestGivenAt(frames);
        if (m_frames.size() <= frames) {
            faults << what + QStringLiteral(": nothing went out after it");
            return;
        }
        const Frame &next = m_frames[frames];
        const bool fine = (newest > 0 && isFirstOf(newest, next)) || (newest == 0 && ownStopDue && next.data == ownStop);
        if (!fine)
            faults << what + QStringLiteral(": frame %1 is not the telegram due next").arg(frames);
        // It reaches the drive, unless the line was lost before (a new rate
        // followed that the drive never heard of).
        const bool lostBefore = std::any_of(m_frames.begin(), m_frames.begin() + frames, [](const Frame &f) { return !f.heard; });
        if (fine && !next.heard && !lostBefore)
            faults << what + QStringLiteral(": its telegram went where the drive does not listen");
    };
    for (qsizetype n = 0; n < m_commands.size(); ++n)
        checkNext(m_commands[n].framesAtGive, false, QStringLiteral("command %1").arg(n + 1));
    for (qsizetype k = 0; k < m_closes.size(); ++k) {
        if (m_closes[k].stopOwed)
            checkNext(m_closes[k].framesAtClose, true, QStringLiteral("close %1").arg(k + 1));
    }
    for (const auto &call : m_calls) {
        if (!call->returned)
            faults << QStringLiteral("a call of object %1 never returned").arg(call->object, 4, 16);
        else if (call->kind == Call::Kind::Read && call->ok && !m_history.at(call->object).count(call->value))
            faults << QStringLiteral("a read of %1 gave %2, a value the drive never held").arg(call->object, 4, 16).arg(call->value);
    }
    return faults;
}

uint32_t EnvNumber(const char *name, uint32_t fallback)
{
    bool ok = false;
    const uint32_t value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

TEST(CommandSchedules, NothingAskedBeforeTheUsersCommandReachesTheDriveAfterIt)
{
    const uint32_t only = EnvNumber("CORVANE_SCHEDULE_SEED", 0);
    const uint32_t count = only != 0 ? 1 : EnvNumber("CORVANE_SCHEDULES", 2000);
    int failed = 0;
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
        CommObjRig::pump();
    }
}

} // namespace
