// The serial-port control's receive-event rules and its drain before a new
// rate or a close (on in-memory devices), the device-name rule, open errors
// and the kept line settings of the real port, and the timer rule.
#include "EngineRig.h"
#include "platform/CommPort.h"
#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

class SerialControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port.setOnComm([this] {
            events << port.CommEvent();
            if (onComm)
                onComm();
        });
        port.setSettings("38400,e,8,1");
        port.setPortOpen(true);
    }
    EngineRig rig;  // the core application and the text table
    FakeSerialPort port;
    QList<int16_t> events;
    QList<QByteArray> taken;
    std::function<void()> onComm;
};

TEST_F(SerialControlTest, OneReceiveEventPerThresholdDeliveredLater)
{
    port.setRThreshold(2);
    port.setInputLen(2);
    port.feed(hex("02"));
    EngineRig::pump();
    EXPECT_TRUE(events.isEmpty()) << "below the threshold";

    onComm = [this] { taken << port.Input(); };
    port.feed(hex("08 81 11 E6"));
    EXPECT_TRUE(events.isEmpty()) << "delivered by a queued call, never inside the arrival";
    EngineRig::pump();
    EXPECT_EQ(taken, QList<QByteArray>({hex("02 08"), hex("81 11")})) << "delivered again while enough bytes wait";
    EXPECT_EQ(port.InBufferCount(), 1);
    EXPECT_EQ(events, QList<int16_t>({SerialControl::comEvReceive, SerialControl::comEvReceive}));
}

TEST_F(SerialControlTest, AHandlerThatLeavesTheBytesIsNotCalledInACircle)
{
    port.setRThreshold(2);
    port.feed(hex("01 02 03"));
    EngineRig::pump();
    EXPECT_EQ(events.size(), 1);
    port.feed(hex("04"));
    EngineRig::pump();
    EXPECT_EQ(events.size(), 2) << "new bytes bring the next event";

    port.setRThreshold(0);
    port.feed(hex("05 06"));
    EngineRig::pump();
    EXPECT_EQ(events.size(), 2) << "threshold 0: no receive events";
    port.setInputLen(0);
    EXPECT_EQ(port.Input(), hex("01 02 03 04 05 06"));
}

TEST_F(SerialControlTest, ClosingAndVanishing)
{
    port.setRThreshold(1);
    port.vanish();
    EXPECT_FALSE(port.PortOpen());
    port.feed(hex("01"));
    port.vanish();
    EXPECT_TRUE(events.isEmpty()) << "the loss is told by a queued call";
    EngineRig::pump();
    EXPECT_EQ(events, QList<int16_t>({SerialControl::comEventDeviceLost})) << "once, and no receive event";
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_THROW(port.Output(hex("01")), RuntimeError);

    events.clear();
    port.setPortOpen(true);
    port.event(1004);
    EXPECT_EQ(events, QList<int16_t>({1004}));

    // A port opened again before the loss was told has not lost its device.
    events.clear();
    port.vanish();
    port.setPortOpen(true);
    EngineRig::pump();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SerialControlTest, SettingsAndPortNumber)
{
    for (const char *bad : {"38400", "abc,e,8,1", "9600,x,8,1", "9600,e,9,1", "9600,e,8,3", "-1,e,8,1"})
        EXPECT_THROW(port.setSettings(bad), RuntimeError) << bad;
    EXPECT_EQ(port.Settings(), "38400,e,8,1");
    port.setSettings("2400,E,8,1");
    EXPECT_EQ(port.Baud(), 2400);
    EXPECT_EQ(port.Parity(), 'e');

    try {
        port.setCommPort(2);
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::CommPortOpen);
    }
    port.setPortOpen(false);
    port.setCommPort(2);
    EXPECT_EQ(port.CommPort(), 2);
    EXPECT_THROW(port.setCommPort(0), RuntimeError);
}

// A device that notes what the control asks of it, in order.
class NotingPort : public SerialControl {
public:
    QStringList asked;

protected:
    void openDevice() override { asked << "open " + Settings(); }
    void closeDevice() override { asked << "close"; }
    void writeDevice(const QByteArray &bytes) override { asked << "write " + bytes.toHex(' ').toUpper(); }
    void applyLine() override { asked << "line " + Settings(); }
    void drainDevice() override { asked << "drain"; }
};

// A frame leaves the line at the rate it was written at: before a new rate
// takes effect and before the port closes, the device drains.
TEST(SerialControlLine, WhatWasWrittenLeavesBeforeTheRateChangesOrThePortCloses)
{
    NotingPort port;
    port.setSettings("9600,e,8,1");
    port.setPortOpen(true);
    port.Output(hex("02 06"));
    port.setSettings("38400,e,8,1");
    port.Output(hex("02 08"));
    port.setPortOpen(false);
    port.setSettings("19200,e,8,1");
    EXPECT_EQ(port.asked.join(" | ").toStdString(),
              "open 9600,e,8,1 | write 02 06 | drain | line 38400,e,8,1 | write 02 08 | drain | close");
}

TEST(CommPortDevice, NamedByTheEnvironmentElseTheSerialDevice)
{
    qunsetenv("CORVANE_COM7");
    EXPECT_EQ(CommPort::DeviceName(1), "/dev/ttyS0");
    EXPECT_EQ(CommPort::DeviceName(7), "/dev/ttyS6");
    qputenv("CORVANE_COM7", "/dev/ttyUSB0");
    EXPECT_EQ(CommPort::DeviceName(7), "/dev/ttyUSB0");
    qunsetenv("CORVANE_COM7");
}

TEST(CommPortDevice, AnOpenErrorNamesTheDevice)
{
    EngineRig rig;
    qputenv("CORVANE_COM9", "/nonexistent/corvane-tty");
    CommPort port;
    port.setCommPort(9);
    try {
        port.setPortOpen(true);
        FAIL() << "opened";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::CommPortOpen);
        EXPECT_TRUE(e.text().startsWith("/nonexistent/corvane-tty: ")) << e.text().toStdString();
        EXPECT_GT(e.text().size(), QString("/nonexistent/corvane-tty: ").size()) << "with the system's reason";
    }
    EXPECT_FALSE(port.PortOpen());
    qunsetenv("CORVANE_COM9");
}

// The port leaves the device at the line's settings when it closes, not at
// those it found at opening: a drive moved to this rate is still heard at
// it, and a frame its other end has not read yet is not turned into noise.
TEST(CommPortDevice, ClosingKeepsTheLinesSettings)
{
    EngineRig rig;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QByteArray path = ::ptsname(master);
    // Held open throughout, as a drive's end holds its line.
    const int line = ::open(path.constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(line, 0);
    termios tio{};
    ::tcgetattr(line, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(line, TCSANOW, &tio);

    qputenv("CORVANE_COM9", path);
    CommPort port;
    port.setCommPort(9);
    port.setSettings("38400,e,8,1");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first opening" : "opened again");
        port.setPortOpen(true);
        port.Output(hex("02 06 81 01 E6 23 00 41"));
        port.setPortOpen(false);
        ::tcgetattr(line, &tio);
        // (A pseudo-terminal keeps no parity.)
        EXPECT_EQ(::cfgetospeed(&tio), speed_t(B38400));
        char bytes[16] = {};
        EXPECT_EQ(::read(master, bytes, sizeof bytes), 8) << "the frame went out";
    }
    qunsetenv("CORVANE_COM9");
    ::close(line);
    ::close(master);
}

TEST(TimerControlRule, IntervalZeroIsOffAndANewIntervalRestartsTheCount)
{
    ManualTimer timer;
    int ticks = 0;
    timer.setOnTimer([&] { ++ticks; });
    timer.setEnabled(true);
    timer.fire();
    EXPECT_EQ(ticks, 0) << "enabled with interval 0 is off";
    timer.setInterval(100);
    EXPECT_TRUE(timer.Running());
    const int restarts = timer.restarts;
    timer.setInterval(100);
    EXPECT_EQ(timer.restarts, restarts + 1);
    timer.fire();
    EXPECT_EQ(ticks, 1);
    timer.setEnabled(false);
    timer.fire();
    EXPECT_EQ(ticks, 1);
}

} // namespace
