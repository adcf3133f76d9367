// The receive path of the drive protocol: the frame decoder on frames cut
// from the input, then the engine's two-stage receive with its poll list,
// resends, P999 reset and both interface levels, fed the input as the bytes
// a drive sends, between ticks of its timers.
#include "fuzz/FuzzSetUp.h"

#include "comm/clsTLComm.h"
#include "comm/TelegramFrame.h"
#include "comm/TLCommEvents.h"
#include "FakeSerialPort.h"
#include "ManualTimer.h"
#include "services/globals.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class SilentEvents : public TLCommEvents {
public:
    void Event_CommSpeedChanged(int16_t) override {}
    void Event_CommStateChanged(int16_t) override {}
    void Event_OnMessage(const QString &) override {}
    void Event_PollDataReceived(int16_t, const QByteArray &, int16_t, int32_t) override {}
    void Event_PollingFailed(int16_t, int32_t) override {}
    void Event_TelegramReceived(int16_t, int16_t, int32_t, int16_t, const QByteArray &, int16_t, const QByteArray &,
                                int16_t) override {}
};

class Input {
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    QByteArray bytes(size_t n)
    {
        n = std::min(n, m_size - m_pos);
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), static_cast<qsizetype>(n));
        m_pos += n;
        return out;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Frames as the receiver cuts them: a header, then the body it announces.
// Whatever the decoder makes of one, its answer holds exactly the frame's
// data bytes, and only a matching answer takes the ID of the telegram in
// flight.
void decodeFrames(const uint8_t *data, size_t size)
{
    clsTelegrDataV2 inFlight;
    inFlight.BlkId = BlkIdBits::SdoRead;
    inFlight.ObjIdx = 0x23E6;
    inFlight.ID = 7;
    TelegramFrame::LearntLengths learnt;
    learnt.fill(-1);
    Input in(data, size);
    while (!in.atEnd()) {
        const QByteArray header = in.bytes(2);
        if (!TelegramFrame::CheckHeader(header).accepted)
            continue;
        const int length = static_cast<uint8_t>(header.at(1));
        const QByteArray body = in.bytes(static_cast<size_t>(length));
        if (body.size() < length)
            return;
        const QByteArray frame = header + body;
        if (!TelegramFrame::Accept(frame, 1, true).accepted)
            continue;
        try {
            const TelegramFrame::Decoded d = TelegramFrame::Parse(frame, &inFlight, learnt);
            const clsTelegrDataV2 &a = d.answer;
            const int dataBytes = length - (BlkIdBits::HasIndex(a.BlkId) ? 6 : 3);
            if (!BlkIdBits::IsErrorAnswer(a.BlkId) && a.SdoData.size() + a.PdoData.size() != dataBytes)
                std::abort();
            if (a.ID != (d.matches ? inFlight.ID : 0))
                std::abort();
        } catch (const RuntimeError &) {
            // An answer too short for its BLK_ID: the receive routine reports it.
        }
    }
}

// The engine with its port and timers in the input's hands.
void runEngine(const uint8_t *data, size_t size)
{
    SilentEvents events;
    clsTLComm::Controls controls;
    auto ownedPort = std::make_unique<FakeSerialPort>();
    auto ownedPoll = std::make_unique<ManualTimer>();
    auto ownedStat = std::make_unique<ManualTimer>();
    auto ownedTimeOut = std::make_unique<ManualTimer>();
    FakeSerialPort &port = *ownedPort;
    ManualTimer &poll = *ownedPoll;
    ManualTimer &stat = *ownedStat;
    ManualTimer &timeOut = *ownedTimeOut;
    controls.port = std::move(ownedPort);
    controls.poll = std::move(ownedPoll);
    controls.stat = std::move(ownedStat);
    controls.timeOut = std::move(ownedTimeOut);
    clsTLComm engine(events, std::move(controls));
    engine.setMessaging(0x3003);
    engine.setBaudRate(38400);

    Input in(data, size);
    try {
        engine.setLevel(1);
        engine.AddPollItem(1, BlkIdBits::SdoRead, 0x6041, 0);
        engine.AddPollItem(1, BlkIdBits::PdoRead);
        engine.AddPollItem(1, BlkIdBits::SdoRead | BlkIdBits::PdoRead, 0x23E7, 0);
        engine.setPollInterval(200);
    } catch (const RuntimeError &) {
        return;
    }
    while (!in.atEnd()) {
        try {
            switch (in.byte() % 8) {
            case 0: poll.fire(); break;
            case 1: timeOut.fire(); break;
            case 2: port.feed(in.bytes(in.byte() % 64)); break;
            case 3: engine.Reset999(); break;
            case 4: stat.fire(); break;
            case 5: engine.setMaxRetry(static_cast<int16_t>(in.byte() % 4)); break;
            case 6: port.vanish(); break;
            case 7: engine.setLevel(0); engine.setLevel(in.byte() % 2 ? 1 : 2); break;
            }
        } catch (const RuntimeError &) {
            // A refusal the engine raises to its caller.
        }
        QCoreApplication::processEvents();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    gNodeAdr = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    decodeFrames(data, size);
    runEngine(data, size);
    return 0;
}
