#pragma once

#include "platform/SerialControl.h"

#include <QSerialPort>

// The serial-port control over a real device. COM port n is the device
// named by the environment variable CORVANE_COM<n> when it is set (a USB
// adapter, the virtual drive's pseudo-terminal), else /dev/ttyS<n-1>.
// Closing waits until every byte written has left the line and leaves the
// device at the line's settings; a change of the settings while the port is
// open waits as well.
class CommPort : public SerialControl {
public:
    CommPort();
    ~CommPort() override;

    static QString DeviceName(int16_t commPort);
    // The device the port opened last (so a vanished one is named as it
    // was, whatever the environment says by now), else that of its number.
    QString DeviceName() const override;

protected:
    void openDevice() override;
    void closeDevice() override;
    void writeDevice(const QByteArray &bytes) override;
    void applyLine() override;
    void pullDevice() override;
    void drainDevice() override;

private:
    QSerialPort::Parity lineParity() const;
    void takeLineSettings();

    QSerialPort m_serial;
    QString m_openedDevice;
};
