#include "platform/CommPort.h"

#include "platform/RuntimeError.h"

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
    if (m_serial.isOpen())
        m_serial.close();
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

void CommPort::takeLineSettings()
{
    m_serial.setBaudRate(Baud());
    m_serial.setDataBits(static_cast<QSerialPort::DataBits>(DataBits()));
    m_serial.setParity(Parity() == 'e'   ? QSerialPort::EvenParity
                       : Parity() == 'o' ? QSerialPort::OddParity
                                         : QSerialPort::NoParity);
    m_serial.setStopBits(StopBits() == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_serial.setFlowControl(QSerialPort::NoFlowControl);
}

void CommPort::openDevice()
{
    const QString device = DeviceName(SerialControl::CommPort());
    m_serial.setPortName(device);
    takeLineSettings();
    if (!m_serial.open(QIODevice::ReadWrite))
        throw RuntimeError(ErrNo::CommPortOpen, device + QStringLiteral(": ") + m_serial.errorString());
    m_openedDevice = device;
    // Modem lines can be set only on an open port.
    m_serial.setDataTerminalReady(DTREnable());
    m_serial.setRequestToSend(RTSEnable());
    m_serial.clear(QSerialPort::AllDirections);
}

void CommPort::closeDevice()
{
    if (m_serial.isOpen())
        m_serial.close();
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
