#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

// The serial-port control the protocol engine drives, with the properties
// and the receive event it relies on:
// - Settings "<baud>,<parity>,<data bits>,<stop bits>", e.g. "38400,e,8,1";
// - a receive event (CommEvent 2) whenever at least RThreshold bytes wait
//   (none while RThreshold is 0), delivered by a queued call and delivered
//   again while enough bytes wait after a handler has read some;
// - Input returns at most InputLen bytes (all when 0), unchanged.
// Bytes from the device are taken into the control's own input buffer by a
// small slot that does nothing else, so a handler that opens a message box
// never holds up their arrival.
//
// This base class holds the buffer and the event rules; a subclass moves
// the bytes to and from a device.
class SerialControl {
public:
    // comEventDeviceLost: the port closed itself because its device failed
    // or vanished (an unplugged adapter, an ended virtual drive); raised once,
    // after the port is closed, unless it was opened again meanwhile.
    enum : int16_t { comEvReceive = 2, comEventDeviceLost = 1012 };

    SerialControl();
    virtual ~SerialControl();

    bool PortOpen() const { return m_open; }
    // Opening raises a RuntimeError naming the device when it fails.
    void setPortOpen(bool open);

    const QString &Settings() const { return m_settings; }
    // Raises RuntimeError (invalid argument) for a text it cannot take.
    void setSettings(const QString &settings);
    int32_t Baud() const { return m_baud; }
    char Parity() const { return m_parity; }
    int DataBits() const { return m_dataBits; }
    int StopBits() const { return m_stopBits; }

    int16_t CommPort() const { return m_commPort; }
    // The device behind the port, as the user knows it ("COM<n>" unless a
    // subclass knows better).
    virtual QString DeviceName() const;
    // Ports from 1 up; another port while open raises "Port already open".
    void setCommPort(int16_t port);

    bool DTREnable() const { return m_dtr; }
    void setDTREnable(bool on);
    bool RTSEnable() const { return m_rts; }
    void setRTSEnable(bool on);

    int16_t RThreshold() const { return m_rThreshold; }
    void setRThreshold(int16_t bytes);
    int16_t InputLen() const { return m_inputLen; }
    void setInputLen(int16_t bytes) { m_inputLen = bytes < 0 ? 0 : bytes; }

    int InBufferCount();
    QByteArray Input();
    // Raises RuntimeError when the port is closed.
    void Output(const QByteArray &bytes);

    int16_t CommEvent() const { return m_commEvent; }
    void setOnComm(std::function<void()> handler) { m_onComm = std::move(handler); }

protected:
    virtual void openDevice() = 0;
    // Closing leaves the device at the line's settings.
    virtual void closeDevice() = 0;
    virtual void writeDevice(const QByteArray &bytes) = 0;
    // Line settings or modem lines changed while the port is open.
    virtual void applyLine() = 0;
    // Waits until every byte written has crossed the line. It runs before
    // the port closes and before new line settings take effect, so a frame
    // goes out whole at the rate it was written at. A device without a line
    // has nothing to wait for.
    virtual void drainDevice() {}
    // Moves bytes the device already holds into the input buffer.
    virtual void pullDevice() {}

    // Bytes arrived from the device.
    void deviceReceived(const QByteArray &bytes);
    // The device failed (vanished, read error): the port closes, so a
    // vanished device cannot flood the program with events, and
    // comEventDeviceLost follows by a queued call.
    void deviceFailed();
    // A port event other than receive (codes 1000-1100).
    void raiseEvent(int16_t code);

private:
    void scheduleReceive();
    void deliverReceive();

    QObject m_context;   // owns the queued receive calls; they die with it
    bool m_open = false;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int32_t m_baud = 9600;
    char m_parity = 'n';
    int m_dataBits = 8;
    int m_stopBits = 1;
    int16_t m_commPort = 1;
    bool m_dtr = false;
    bool m_rts = false;
    int16_t m_rThreshold = 0;
    int16_t m_inputLen = 0;
    int16_t m_commEvent = 0;
    QByteArray m_in;
    uint64_t m_consumed = 0;      // bytes ever taken out by Input
    bool m_receivePosted = false;
    std::function<void()> m_onComm;
};
