#include "platform/CommPort.h"

#include "platform/RuntimeError.h"

#include <QSignalBlocker>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

CommPort::CommPort()
{
    QObject::connect(&m_serial, &QSerialPort::readyRead, [this] { deviceReceived(m_serial.readAll()); });
    QObject::connect(&m_serial, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
            deviceFailed();
    });
}

CommPort::~CommPort()
{
    drainDevice();
    closeDevice();
}

QString CommPort::DeviceName(int16_t commPort)
{
    const QByteArray name = "CORVANE_COM" + QByteArray::number(commPort);
    const QString fromEnvironment = qEnvironmentVariable(name.constData());
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral("/dev/ttyS%1").arg(commPort - 1);
}

QString CommPort::DeviceName() const
{
    return m_openedDevice.isEmpty() ? DeviceName(SerialControl::CommPort()) : m_openedDevice;
}

QSerialPort::Parity CommPort::lineParity() const
{
    return Parity() == 'e' ? QSerialPort::EvenParity : Parity() == 'o' ? QSerialPort::OddParity : QSerialPort::NoParity;
}

void CommPort::takeLineSettings()
{
    m_serial.setBaudRate(Baud());
    m_serial.setDataBits(static_cast<QSerialPort::DataBits>(DataBits()));
    m_serial.setParity(lineParity());
    m_serial.setStopBits(StopBits() == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_serial.setFlowControl(QSerialPort::NoFlowControl);
}

void CommPort::openDevice()
{
    const QString device = DeviceName(SerialControl::CommPort());
    m_serial.setPortName(device);
    takeLineSettings();
    // A pseudo-terminal (the virtual drive's) has no parity: the kernel drops
    // it, and the C library reports a change of which nothing but the parity
    // was left out as an invalid argument. A terminal this port closed is at
    // the line's settings already, so opening it with its parity would fail;
    // the port opens without and takes the parity once open, where a
    // pseudo-terminal's refusal changes nothing.
    m_serial.setParity(QSerialPort::NoParity);
    if (!m_serial.open(QIODevice::ReadWrite))
        throw RuntimeError(ErrNo::CommPortOpen, device + QStringLiteral(": ") + m_serial.errorString());
    m_serial.setParity(lineParity());
    m_openedDevice = device;
    // Modem lines can be set only on an open port.
    m_serial.setDataTerminalReady(DTREnable());
    m_serial.setRequestToSend(RTSEnable());
    m_serial.clear(QSerialPort::AllDirections);
}

void CommPort::closeDevice()
{
    if (!m_serial.isOpen())
        return;
    // The port puts back, as it closes, the terminal settings it found at
    // opening (9600 baud on a fresh device), and Qt 6 offers no way to keep
    // them: the line would fall back to another rate under a drive that has
    // just been moved to this one, and a frame the drive has not yet taken
    // in (a pseudo-terminal's other end reads when it reads) would reach it
    // as noise. So the port closes a descriptor that points at /dev/null,
    // where what it puts back goes nowhere, and the device, its settings as
    // they are, is closed here.
    const int port = m_serial.handle();
    const int device = ::fcntl(port, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const bool detached = device >= 0 && null >= 0 && ::dup3(null, port, O_CLOEXEC) == port;
    if (null >= 0)
        ::close(null);
    {
        // What the port then reports about /dev/null is no fault of the device.
        const QSignalBlocker quiet(&m_serial);
        m_serial.close();
    }
    if (device >= 0) {
        // The port held the device for itself alone; others may open it now.
        if (detached)
            ::ioctl(device, TIOCNXCL);
        ::close(device);
    }
}

void CommPort::drainDevice()
{
    if (!m_serial.isOpen())
        return;
    // Bytes the port still holds go to the device, and the device's own
    // buffers onto the line: the kernel waits until the transmitter is empty.
    m_serial.flush();
    if (m_serial.isOpen())
        ::tcdrain(m_serial.handle());
}

void CommPort::writeDevice(const QByteArray &bytes)
{
    if (m_serial.write(bytes) != bytes.size())
        throw RuntimeError(ErrNo::DeviceIO, DeviceName() + QStringLiteral(": ") + m_serial.errorString());
    // The port would hand the bytes to the device only when the event loop
    // next runs; the telegram goes on the line now, before whatever work
    // that loop has waiting.
    m_serial.flush();
}

void CommPort::applyLine()
{
    takeLineSettings();
    m_serial.setDataTerminalReady(DTREnable());
    m_serial.setRequestToSend(RTSEnable());
}

void CommPort::pullDevice()
{
    if (m_serial.bytesAvailable() > 0)
        deviceReceived(m_serial.readAll());
}
