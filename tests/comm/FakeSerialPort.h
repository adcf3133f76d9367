#pragma once

#include "platform/RuntimeError.h"
#include "platform/SerialControl.h"

#include <QByteArray>
#include <QList>
#include <functional>

// The serial-port control with an in-memory device: frames written are
// recorded and handed to a script; bytes fed in arrive like bytes from the
// line, through the control's own buffer and queued receive events.
class FakeSerialPort : public SerialControl {
public:
    // Called for every block written; may feed an answer.
    std::function<void(const QByteArray &)> onWrite;
    QList<QByteArray> written;
    bool refuseOpen = false;
    int opens = 0;

    QString DeviceName() const override { return QStringLiteral("/dev/fake"); }
    void feed(const QByteArray &bytes) { deviceReceived(bytes); }
    void vanish() { deviceFailed(); }
    void event(int16_t code) { raiseEvent(code); }

protected:
    void openDevice() override;
    void closeDevice() override {}
    void writeDevice(const QByteArray &bytes) override;
    void applyLine() override {}
};

inline void FakeSerialPort::openDevice()
{
    if (refuseOpen)
        throw RuntimeError(ErrNo::CommPortOpen, QStringLiteral("/dev/fake: No such file or directory"));
    ++opens;
}

inline void FakeSerialPort::writeDevice(const QByteArray &bytes)
{
    written.append(bytes);
    if (onWrite)
        onWrite(bytes);
}
