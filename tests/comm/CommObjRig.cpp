/*
 * Puts gRS232 on a fake port with a scripted drive behind it. Each frame the engine writes goes to
 * answer, which records it in requests and replies from values, refusals or silent. Replies go
 * through feedAnswer, which fires the time-out itself when the engine writes no new frame after
 * the answer. The constructor resets program state, sets the link globals, builds the parameter
 * set and object cache, and hands the port and timers to clsRS232 with no retries. The destructor
 * clears the alive flag before tearing down, so pending deferred calls do nothing.
 */
#include "CommObjRig.h"

#include "support/ProgramState.h"
#include "support/TestEnvironment.h"

#include "comm/clsPollObj.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "EngineRig.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "services/globals.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>


// The key is the decimal string of 0x2000 + number; P22, for example, becomes object 0x2016 with
// key "8214". Each value is marked as read.
void addParam(int number, int16_t type, int16_t value)
{
    auto param = std::make_shared<clsParamTag>();
    param->setIParNum(static_cast<int16_t>(number));
    param->setIObjIdx(static_cast<int16_t>(0x2000 + number));
    param->setIType(type);
    param->setIValue(value);
    param->setFValueRead(true);
    gParamSet->colParams().add(QString::number(0x2000 + number), param);
}

// The lowest byte comes first, and anything above the given width is dropped: le(0x0231, 2) gives
// 31 02.
QByteArray le(int64_t value, int bytes)
{
    QByteArray data;
    for (int i = 0; i < bytes; ++i)
        data.append(char((value >> (8 * i)) & 0xFF));
    return data;
}

CommObjRig::CommObjRig()
{
    ensureCoreApplication();
    resetProgramState();
    installProgramLinks();
    useLanguage(1);
    gNodeAdr = 1;
    gCommPort = 1;
    gBaudrate = 38400;
    gPollInterval = 200;
    clock.start();

    gParamSet = std::make_unique<clsParamSet>();
    addParam(1, 1, 0);
    addParam(22, 1, 0);
    addParam(104, 3, 0);
    addParam(200, 1, 1);
    addParam(201, 1, 4);
    modCANobjects::InitCANObjects();
    // No objects are polled until a test adds some.
    gPollObjs.clear();

    clsTLComm::Controls c;
    auto fakePort = std::make_unique<FakeSerialPort>();
    auto p = std::make_unique<ManualTimer>();
    auto t = std::make_unique<ManualTimer>();
    // Raw pointers are kept before clsRS232 takes ownership, so tests can feed the port and fire
    // the timers.
    port = fakePort.get();
    pollTimer = p.get();
    timeOut = t.get();
    c.port = std::move(fakePort);
    c.poll = std::move(p);
    c.stat = std::make_unique<ManualTimer>();
    c.timeOut = std::move(t);
    // onWrite is set before gRS232 exists, so every frame it writes is answered.
    port->onWrite = [this](const QByteArray &frame) { answer(frame); };
    // The drive stands ready to switch on, not in operation.
    values[{0x6041, 0}] = le(0x0231, 2);
    gRS232 = std::make_unique<clsRS232>(std::move(c));
    // With no retries, a silent drive leads to a single time-out.
    gRS232->objTLComm().setMaxRetry(0);
    CommIndicator::install(&indicator);
    CommWindows::install(&windows);
}

CommObjRig::~CommObjRig()
{
    *m_alive = false;
    gRS232.reset();
    pump();
    CommIndicator::install(nullptr);
    resetProgramState();
}

void CommObjRig::open()
{
    gRS232->RunComm(true);
}

void CommObjRig::pump()
{
    EngineRig::pump();
}

void CommObjRig::later(std::function<void()> f)
{
    EngineRig::later(std::move(f));
}

void CommObjRig::feedAnswer(const QByteArray &answer)
{
    // This counts the frames written before the answer. If no new frame has been written four
    // turns later and the time-out is still running, the engine did not take the answer.
    const qsizetype attempt = port->written.size();
    port->feed(answer);
    // Turns enough for the header's and the body's receive events.
    EngineRig::later([this, attempt, alive = m_alive] {
        if (*alive && port->written.size() == attempt && timeOut->Running())
            timeOut->fire();
    }, 4);
}

void CommObjRig::setParam(int number, int16_t value)
{
    // Only parameters added with addParam are in the set.
    gParamSet->colParams().item(QString::number(0x2000 + number))->setIValue(value);
}

int16_t CommObjRig::param(int number) const
{
    return gParamSet->colParams().item(QString::number(0x2000 + number))->iValue();
}

void CommObjRig::setCached(int object, int32_t value)
{
    // fKnown marks the cached value as read from the drive.
    clsObjTag &tag = gCANObjects.item(modCANobjects::ObjKey(static_cast<int16_t>(object)));
    tag.iValue = value;
    tag.fKnown = true;
}

int32_t CommObjRig::cached(int object) const
{
    return gCANObjects.item(modCANobjects::ObjKey(static_cast<int16_t>(object))).iValue;
}

QList<CommObjRig::Frame> CommObjRig::writesTo(int object) const
{
    QList<Frame> frames;
    for (const Frame &frame : requests)
        if (frame.object == object && (frame.blkId & 3) == 2)
            frames << frame;
    return frames;
}

// Requests: STX, length, ADR, BLK_ID, index low, index high, sub-index,
// data, BCC.
void CommObjRig::answer(const QByteArray &bytes)
{
    // A frame shorter than 8 bytes is not recorded and gets no answer.
    if (bytes.size() < 8)
        return;
    Frame frame;
    // The address byte's high bit is masked off; withIndex sets that bit in answers.
    frame.node = uint8_t(bytes[2]) & 0x7F;
    frame.blkId = uint8_t(bytes[3]);
    frame.object = uint8_t(bytes[4]) | (uint8_t(bytes[5]) << 8);
    frame.subIndex = uint8_t(bytes[6]);
    // The data is everything between the sub-index and the BCC, so a 10-byte frame carries 2 data
    // bytes.
    frame.data = bytes.mid(7, bytes.size() - 8);
    frame.atMs = clock.elapsed();
    requests << frame;

    if (silent.count(frame.object)) {
        // The time-out fires from the event loop rather than inside the write that called answer.
        later([this] { timeOut->fire(); });
        return;
    }
    if (const auto refusal = refusals.find(frame.object); refusal != refusals.end()) {
        feedAnswer(errorAnswer(frame.object, frame.subIndex, refusal->second, frame.node));
        return;
    }
    const std::pair<int, int> key{frame.object, frame.subIndex};
    if ((frame.blkId & 3) == 2) {
        // The value is stored before the acknowledgement and before onDriveWrite, so the callback
        // already sees it.
        values[key] = frame.data;
        feedAnswer(writeAck(frame.object, frame.subIndex, frame.node));
        if (onDriveWrite)
            onDriveWrite(frame);
        return;
    }
    const auto value = values.find(key);
    // A read of an unknown (object, sub-index) pair gets an error answer with a fixed abort code.
    if (value == values.end())
        feedAnswer(errorAnswer(frame.object, frame.subIndex, 0x06020000, frame.node));
    else
        feedAnswer(readAnswer(frame.object, frame.subIndex, value->second, frame.node));
}
