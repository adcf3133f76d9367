#pragma once

#include "comm/clsTLComm.h"
#include "comm/TLCommEvents.h"
#include "FakeSerialPort.h"
#include "ManualTimer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// What the engine reported, in order.
class RecordingEvents : public TLCommEvents {
public:
    struct Poll {
        int16_t slave;
        QByteArray data;
        int16_t length;
        int32_t id;
    };
    struct Telegram {
        int16_t slave, blkId;
        int32_t object;
        int16_t subIndex;
        QByteArray sdo, pdo;
    };

    QList<int16_t> speeds;
    QList<int16_t> states;
    QStringList messages;
    QList<Poll> polls;
    QList<QPair<int16_t, int32_t>> pollFailures;
    QList<Telegram> telegrams;
    QStringList lostDevices;

    void Event_CommSpeedChanged(int16_t TelegrPerSec) override { speeds << TelegrPerSec; }
    void Event_CommStateChanged(int16_t CommState) override { states << CommState; }
    void Event_OnMessage(const QString &Message) override { messages << Message; }
    void Event_PollDataReceived(int16_t Slave, const QByteArray &Data, int16_t Length, int32_t ID) override
    {
        polls.append({Slave, Data, Length, ID});
    }
    void Event_PollingFailed(int16_t Slave, int32_t ID) override { pollFailures.append({Slave, ID}); }
    void Event_DeviceLost(const QString &Device) override { lostDevices << Device; }
    void Event_TelegramReceived(int16_t Slave, int16_t BlkId, int32_t Object, int16_t SubIndex,
                                const QByteArray &bServData, int16_t, const QByteArray &bProcData, int16_t) override
    {
        telegrams.append({Slave, BlkId, Object, SubIndex, bServData, bProcData});
    }
};

// The engine on an in-memory port with timers that tick only on request,
// in a core application (created once) for the queued receive events and
// the waiting calls' event loops.
struct EngineRig {
    EngineRig();
    ~EngineRig();

    // Opens the link at level 1 (node gNodeAdr, 38400 baud).
    void open(int16_t level = 1);
    // Runs queued events until none is left.
    static void pump();
    // Runs f from the event loop once the current call waits, after the
    // events already queued; with turns > 1 after that many rounds, so the
    // receive events of bytes fed just before have run.
    static void later(std::function<void()> f, int turns = 1);

    RecordingEvents events;
    FakeSerialPort *port;
    ManualTimer *poll;
    ManualTimer *stat;
    ManualTimer *timeOut;
    std::unique_ptr<clsTLComm> engine;
};

// A whole frame with its BCC computed here, apart from the engine's codec.
QByteArray frameOf(std::initializer_list<int> bytesWithoutBcc);
QByteArray hex(const char *text);
// The drive's answer to an SDO read at node 1 of object/sub-index.
QByteArray readAnswer(int object, int subIndex, const QByteArray &data, int node = 1);
QByteArray writeAck(int object, int subIndex, int node = 1);
QByteArray errorAnswer(int object, int subIndex, uint32_t code, int node = 1);
