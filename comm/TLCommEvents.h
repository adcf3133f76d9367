#pragma once

#include "comm/CallResult.h"
#include "comm/clsTelegrDataV2.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// What the protocol engine reports to its one user, the communication
// object, which implements this interface. The engine calls these members
// directly, on the user-interface thread, from its port and timer events
// and from its own calls.
class TLCommEvents {
public:
    virtual ~TLCommEvents() = default;

    // Twice the whole frames received in the last 500 ms; only on a change,
    // and 0 when the link starts or stops.
    virtual void Event_CommSpeedChanged(int16_t TelegrPerSec) = 0;
    // -1 an answer was accepted, 0 link stopped, 1 answer time-out or
    // receive failure, 2 link started; only on a change.
    virtual void Event_CommStateChanged(int16_t CommState) = 0;
    // A diagnostic text selected by the engine's Messaging mask.
    virtual void Event_OnMessage(const QString &Message) = 0;
    // The answer to a poll entry asking for data: SDO data then process
    // data, least significant byte first; empty for an error answer.
    virtual void Event_PollDataReceived(int16_t Slave, const QByteArray &Data, int16_t Length, int32_t ID) = 0;
    // A poll entry got no valid answer within all retries.
    virtual void Event_PollingFailed(int16_t Slave, int32_t ID) = 0;
    // The port closed itself because its device (named as the user knows
    // it) failed or vanished; the engine has stopped the link, link state 0
    // came before. A user that needs no word of it keeps this default.
    virtual void Event_DeviceLost(const QString & /*Device*/) {}
    // A write ended, answered (acknowledged) or unanswered (it went out and
    // no answer surely its own came: the drive may have carried it out).
    // Called before anything else goes out, so that a write that moves the
    // line (a new node address or baud rate) is followed before the next
    // telegram; what was followed goes back to the write's own call. A
    // refused or never sent write is not reported.
    virtual CallResult::LineFollow Event_WriteEnded(const clsTelegrDataV2 & /*request*/, bool /*answered*/)
    {
        return {};
    }
    // Telegram interface (level 2): every accepted answer.
    virtual void Event_TelegramReceived(int16_t Slave, int16_t BlkId, int32_t Object, int16_t SubIndex,
                                        const QByteArray &bServData, int16_t iSDLength,
                                        const QByteArray &bProcData, int16_t iPDLength) = 0;
};
