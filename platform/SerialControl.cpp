/*
 * Keeps the port's state, settings and input buffer and decides when the receive handler runs,
 * leaving the device work to a subclass's overrides. deviceReceived appends the device's bytes,
 * and scheduleReceive posts at most one queued deliverReceive on m_context once RThreshold bytes
 * wait. Input counts what it removes, so deliverReceive knows whether to post again. New settings
 * reach an open device only after drainDevice.
 */
#include "platform/SerialControl.h"

#include "platform/RuntimeError.h"

#include <QStringList>

SerialControl::SerialControl() = default;
SerialControl::~SerialControl() = default;

void SerialControl::setPortOpen(bool open)
{
    if (open == m_open)
        return;
    if (open) {
        m_in.clear();
        // m_open turns true only after openDevice returns, so a device that throws leaves the port
        // closed with an empty buffer.
        openDevice();
        m_open = true;
    } else {
        // Closed from here on: a device that fails while it drains closes
        // nothing twice.
        m_open = false;
        drainDevice();
        closeDevice();
        m_in.clear();
    }
}

void SerialControl::setSettings(const QString &settings)
{
    const QStringList parts = settings.split(QLatin1Char(','));
    bool baudOk = false;
    const int32_t baud = parts.value(0).trimmed().toInt(&baudOk);
    const QString parity = parts.value(1).trimmed().toLower();
    const int dataBits = parts.value(2).trimmed().toInt();
    const int stopBits = parts.value(3).trimmed().toInt();
    // parts.value gives an empty text for a missing part, which then fails its check:
    // "38400,e,8,1" passes, "38400,x,8,1" fails on parity and "38400,e,8" on the part count.
    if (parts.size() != 4 || !baudOk || baud <= 0 || parity.size() != 1
        || !QStringLiteral("neo").contains(parity) || dataBits < 5 || dataBits > 8
        || (stopBits != 1 && stopBits != 2))
        throw RuntimeError(ErrNo::InvalidCall,
                           platformErrorText(ErrNo::InvalidCall) + QStringLiteral(": \"") + settings
                               + QLatin1Char('"'));
    // Nothing is stored until every part passes, so a refused text leaves the old settings in
    // force.
    m_settings = settings;
    m_baud = baud;
    m_parity = parity.at(0).toLatin1();
    m_dataBits = dataBits;
    m_stopBits = stopBits;
    if (m_open)
        drainDevice();
    // (The device may have failed while it drained.)
    if (m_open)
        applyLine();
}

void SerialControl::setCommPort(int16_t port)
{
    if (port < 1)
        throw RuntimeError(ErrNo::InvalidCall, QStringLiteral("Invalid port number %1").arg(port));
    if (port == m_commPort)
        return;
    // The same number passes even while the port is open; only a change of number is refused.
    if (m_open)
        throw RuntimeError(ErrNo::CommPortOpen, platformErrorText(ErrNo::CommPortOpen));
    m_commPort = port;
}

void SerialControl::setDTREnable(bool on)
{
    m_dtr = on;
    if (m_open)
        applyLine();
}

void SerialControl::setRTSEnable(bool on)
{
    m_rts = on;
    if (m_open)
        applyLine();
}

void SerialControl::setRThreshold(int16_t bytes)
{
    // A negative threshold counts as 0, which turns the receive event off; a new threshold that
    // the waiting bytes already meet posts the event at once.
    m_rThreshold = bytes < 0 ? 0 : bytes;
    scheduleReceive();
}

int SerialControl::InBufferCount()
{
    if (m_open)
        pullDevice();
    return static_cast<int>(m_in.size());
}

QByteArray SerialControl::Input()
{
    if (m_open)
        pullDevice();
    // With InputLen 4 and 10 bytes waiting, 4 are returned and 6 stay; with InputLen 0 all 10 go.
    const qsizetype n = m_inputLen == 0 ? m_in.size() : qMin<qsizetype>(m_inputLen, m_in.size());
    QByteArray taken = m_in.left(n);
    m_in.remove(0, n);
    m_consumed += static_cast<uint64_t>(n);
    return taken;
}

void SerialControl::Output(const QByteArray &bytes)
{
    if (!m_open)
        throw RuntimeError(ErrNo::DeviceIO, platformErrorText(ErrNo::DeviceIO)
                                                + QStringLiteral(": the port is not open"));
    writeDevice(bytes);
}

void SerialControl::deviceReceived(const QByteArray &bytes)
{
    if (!m_open || bytes.isEmpty())
        return;
    m_in.append(bytes);
    scheduleReceive();
}

QString SerialControl::DeviceName() const
{
    return QStringLiteral("COM%1").arg(m_commPort);
}

void SerialControl::deviceFailed()
{
    if (!m_open)
        return;
    // After this close, deviceReceived drops any further bytes and a pending deliverReceive
    // returns without calling the handler.
    setPortOpen(false);
    // Queued: the failure may come up inside a read the engine itself makes.
    QMetaObject::invokeMethod(&m_context, [this] {
        if (!m_open)
            raiseEvent(comEventDeviceLost);
    }, Qt::QueuedConnection);
}

void SerialControl::raiseEvent(int16_t code)
{
    m_commEvent = code;
    if (m_onComm)
        m_onComm();
}

void SerialControl::scheduleReceive()
{
    if (m_receivePosted || !m_open || m_rThreshold == 0 || m_in.size() < m_rThreshold)
        return;
    m_receivePosted = true;
    QMetaObject::invokeMethod(&m_context, [this] { deliverReceive(); }, Qt::QueuedConnection);
}

void SerialControl::deliverReceive()
{
    // The flag clears before the handler runs, so bytes that arrive while it runs can post the
    // next call.
    m_receivePosted = false;
    if (!m_open || m_rThreshold == 0 || m_in.size() < m_rThreshold)
        return;
    const uint64_t consumedBefore = m_consumed;
    m_commEvent = comEvReceive;
    if (m_onComm)
        m_onComm();
    // Delivered again only when the handler took bytes: a handler that
    // leaves them waiting must not be called back in a busy circle; new
    // bytes schedule the next event anyway.
    if (m_consumed != consumedBefore)
        scheduleReceive();
}
