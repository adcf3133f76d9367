/*
 * Provides the engine rig and the frame builders for tests. The rig creates the single core
 * application, then a clsTLComm on a fake port with manual timers, and keeps raw pointers to the
 * port and timers. Static helpers drive the event loop, and free functions build frames and drive
 * answers with their BCC.
 */
#include "EngineRig.h"

#include "services/globals.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>

namespace {

void ensureApplication()
{
    // Only one QCoreApplication may exist, and argc and argv are static because the application
    // keeps referring to them.
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tst_comm";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

} // namespace

EngineRig::EngineRig()
{
    ensureApplication();
    resetGlobals();
    useLanguage(1);
    gNodeAdr = 1;
    clsTLComm::Controls c;
    auto fakePort = std::make_unique<FakeSerialPort>();
    auto p = std::make_unique<ManualTimer>();
    auto s = std::make_unique<ManualTimer>();
    auto t = std::make_unique<ManualTimer>();
    port = fakePort.get();
    poll = p.get();
    stat = s.get();
    timeOut = t.get();
    c.port = std::move(fakePort);
    c.poll = std::move(p);
    c.stat = std::move(s);
    c.timeOut = std::move(t);
    engine = std::make_unique<clsTLComm>(events, std::move(c));
}

EngineRig::~EngineRig()
{
    // Events queued by the engine are run after it is destroyed, so none are left for the next
    // rig.
    engine.reset();
    pump();
}

void EngineRig::open(int16_t level)
{
    engine->setBaudRate(38400);
    engine->setCommPort(1);
    engine->setLevel(level);
}

void EngineRig::pump()
{
    // This makes a fixed twenty rounds, and each round may queue work for the next.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

void EngineRig::later(std::function<void()> f, int turns)
{
    // Each wrapper requeues itself with one turn fewer. With turns = 3, f is queued in round two
    // and runs in round three.
    if (turns > 1) {
        later([f = std::move(f), turns] { later(f, turns - 1); });
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

QByteArray frameOf(std::initializer_list<int> bytesWithoutBcc)
{
    QByteArray frame;
    uint8_t bcc = 0;
    for (int b : bytesWithoutBcc) {
        frame.append(char(b));
        // The BCC is the XOR of every byte, so {0x02, 0x01} ends with 0x03.
        bcc ^= static_cast<uint8_t>(b);
    }
    frame.append(char(bcc));
    return frame;
}

QByteArray hex(const char *text)
{
    // Spaces are removed first, so "02 06" becomes the bytes 0x02 0x06.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

namespace {

QByteArray withIndex(int node, int blkId, int object, int subIndex, const QByteArray &data)
{
    QByteArray frame;
    frame.append(char(0x02));
    // A 4-byte error answer, for example, gets a length byte of 10.
    frame.append(char(6 + data.size()));
    frame.append(char(0x80 | node));
    frame.append(char(blkId));
    frame.append(char(object & 0xFF));
    frame.append(char(object >> 8));
    frame.append(char(subIndex));
    frame.append(data);
    uint8_t bcc = 0;
    for (char b : frame)
        bcc ^= static_cast<uint8_t>(b);
    frame.append(char(bcc));
    return frame;
}

} // namespace

QByteArray readAnswer(int object, int subIndex, const QByteArray &data, int node)
{
    // The three kinds of answer differ only in BLK_ID and data.
    return withIndex(node, 0x11, object, subIndex, data);
}

QByteArray writeAck(int object, int subIndex, int node)
{
    return withIndex(node, 0x12, object, subIndex, QByteArray());
}

QByteArray errorAnswer(int object, int subIndex, uint32_t code, int node)
{
    QByteArray data;
    // The abort code is written little-endian in four data bytes.
    for (int i = 0; i < 4; ++i)
        data.append(char((code >> (8 * i)) & 0xFF));
    return withIndex(node, 0x13, object, subIndex, data);
}
