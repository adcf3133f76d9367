// The virtual drive seen from the line: a raw client on its pseudo-terminal
// sends telegrams and checks every byte that comes back.
#include "support/VirtualDrive.h"

#include <QElapsedTimer>
#include <QSerialPort>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes hexBytes(const char *text)
{
    Bytes bytes;
    for (const QString &part : QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts))
        bytes.push_back(static_cast<uint8_t>(part.toUInt(nullptr, 16)));
    return bytes;
}

Bytes frame(const std::vector<int> &body)
{
    Bytes bytes{0x02, static_cast<uint8_t>(body.size() + 1)};
    for (int b : body)
        bytes.push_back(static_cast<uint8_t>(b));
    uint8_t check = 0;
    for (uint8_t b : bytes)
        check ^= b;
    bytes.push_back(check);
    return bytes;
}

// Requests of node 1: write `length` bytes of value, least significant first; read.
Bytes writeRequest(uint16_t index, uint8_t sub, int64_t value, int length)
{
    std::vector<int> body{0x81, 0x02, index & 0xFF, index >> 8, sub};
    for (int i = 0; i < length; ++i)
        body.push_back(static_cast<int>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
    return frame(body);
}

Bytes readRequest(uint16_t index, uint8_t sub = 0)
{
    return frame({0x81, 0x01, index & 0xFF, index >> 8, sub});
}

Bytes acknowledgement(uint16_t index, uint8_t sub = 0)
{
    return frame({0x81, 0x12, index & 0xFF, index >> 8, sub});
}

// The data of a read's answer, unsigned; -1 for anything but a read's answer.
int64_t valueOf(const Bytes &answer)
{
    if (answer.size() < 9 || answer[3] != 0x11)
        return -1;
    int64_t value = 0;
    for (std::size_t i = answer.size() - 2; i >= 7; --i)
        value = (value << 8) | answer[i];
    return value;
}

speed_t speedOf(int baud)
{
    switch (baud) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B9600;
    }
}

// A serial client as bare as it gets: raw termios, no line discipline.
class RawClient
{
public:
    explicit RawClient(const QString &path, int baud = 9600)
    {
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0)
            setBaud(baud);
    }
    ~RawClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    void setBaud(int baud)
    {
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        tio.c_cflag |= PARENB | CLOCAL | CREAD;
        cfsetspeed(&tio, speedOf(baud));
        tcsetattr(fd_, TCSANOW, &tio);
    }
    void send(const Bytes &bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // What arrives until `count` bytes are in or the time is up; bytes beyond
    // `count` stay for the next call.
    Bytes receive(std::size_t count, int timeoutMs)
    {
        Bytes bytes;
        QElapsedTimer clock;
        clock.start();
        while (bytes.size() < count && clock.elapsed() < timeoutMs) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(timeoutMs - clock.elapsed())) <= 0)
                continue;
            uint8_t buffer[256];
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n > 0)
                bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }
    // The time on `clock` at which each of `count` bytes was read.
    std::vector<qint64> receiveTimed(std::size_t count, int timeoutMs, const QElapsedTimer &clock)
    {
        std::vector<qint64> arrivals;
        const qint64 endMs = clock.elapsed() + timeoutMs;
        while (arrivals.size() < count && clock.elapsed() < endMs) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(endMs - clock.elapsed())) <= 0)
                continue;
            uint8_t buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            const qint64 at = clock.nsecsElapsed();
            for (ssize_t i = 0; i < n; ++i)
                arrivals.push_back(at);
        }
        return arrivals;
    }
    Bytes exchange(const Bytes &request, std::size_t count, int timeoutMs = 1000)
    {
        send(request);
        return receive(count, timeoutMs);
    }
    // One whole frame, as long as its length byte says.
    Bytes receiveFrame(int timeoutMs)
    {
        Bytes frame = receive(2, timeoutMs);
        if (frame.size() == 2) {
            const Bytes rest = receive(frame[1], timeoutMs);
            frame.insert(frame.end(), rest.begin(), rest.end());
        }
        return frame;
    }
    // One request and its whole answer.
    Bytes transact(const Bytes &request, int timeoutMs = 1000)
    {
        send(request);
        return receiveFrame(timeoutMs);
    }
    // Takes in whatever earlier requests may still bring, so that a check for
    // "no answer" that follows sees only its own: a read of `probe` (an
    // object none of them asked for) goes after them, and the drive answers
    // in order, so its answer comes last. False when it did not come.
    bool drain(uint16_t probe)
    {
        send(readRequest(probe));
        for (;;) {
            const Bytes answer = receiveFrame(1000);
            if (answer.size() < 7)
                return false;
            if ((answer[4] | answer[5] << 8) == probe)
                return true;
        }
    }
    int64_t read(uint16_t index, uint8_t sub = 0) { return valueOf(transact(readRequest(index, sub))); }
    bool write(uint16_t index, uint8_t sub, int64_t value, int length)
    {
        return transact(writeRequest(index, sub, value, length)) == acknowledgement(index, sub);
    }
    // Reads the status word until (word & mask) == value or the time is up;
    // the last word read.
    int64_t awaitStatus(int64_t mask, int64_t value, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        int64_t status = read(0x6041);
        while ((status & mask) != value && clock.elapsed() < timeoutMs) {
            receive(1, 20);
            status = read(0x6041);
        }
        return status;
    }

private:
    int fd_ = -1;
};

const Bytes ReadP998 = hexBytes("02 06 81 01 E6 23 00 41");
const Bytes AnswerP998 = hexBytes("02 08 81 11 E6 23 00 12 00 4D");

class VirtualDriveLine : public testing::Test
{
protected:
    void startDrive(VirtualDrive::Options options = {})
    {
        drive_ = std::make_unique<VirtualDrive>(options);
        ASSERT_TRUE(drive_->start()) << drive_->errorString().toStdString();
    }
    void TearDown() override
    {
        if (drive_ && HasFailure())
            std::cerr << drive_->logText().toStdString();
    }
    std::unique_ptr<VirtualDrive> drive_;
};

}

TEST_F(VirtualDriveLine, AnswersTheWorkedFramesByteForByte)
{
    startDrive();
    EXPECT_EQ(qEnvironmentVariable("CORVANE_COM1"), drive_->devicePath());
    RawClient client(drive_->devicePath());
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
    EXPECT_EQ(client.exchange(hexBytes("02 08 81 02 E7 23 00 FF FF 4D"), 8), hexBytes("02 06 81 12 E7 23 00 53"));
    // Flow-control and line-end bytes pass both ways unchanged.
    EXPECT_EQ(client.exchange(frame({0x81, 0x02, 0x7A, 0x60, 0x00, 0x11, 0x13, 0x0D, 0x0A}), 8),
              frame({0x81, 0x12, 0x7A, 0x60, 0x00}));
    EXPECT_EQ(client.exchange(frame({0x81, 0x01, 0x7A, 0x60, 0x00}), 12),
              frame({0x81, 0x11, 0x7A, 0x60, 0x00, 0x11, 0x13, 0x0D, 0x0A}));
    EXPECT_TRUE(drive_->logText().contains("tx 02 08 81 11 E6 23 00 12 00 4D"));
    EXPECT_TRUE(drive_->stop());
    EXPECT_FALSE(qEnvironmentVariableIsSet("CORVANE_COM1"));
}

TEST_F(VirtualDriveLine, KeepsTheLineWhenTheClientClosesAndReopens)
{
    startDrive();
    {
        RawClient first(drive_->devicePath());
        EXPECT_EQ(first.exchange(ReadP998, AnswerP998.size()), AnswerP998);
    }
    QSerialPort port(drive_->devicePath());
    port.setBaudRate(9600);
    port.setParity(QSerialPort::EvenParity);
    port.setDataBits(QSerialPort::Data8);
    port.setStopBits(QSerialPort::OneStop);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    port.write(reinterpret_cast<const char *>(ReadP998.data()), static_cast<qint64>(ReadP998.size()));
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (answer.size() < static_cast<int>(AnswerP998.size()) && clock.elapsed() < 2000) {
        if (port.waitForReadyRead(100))
            answer += port.readAll();
    }
    EXPECT_EQ(Bytes(answer.begin(), answer.end()), AnswerP998);
}

TEST_F(VirtualDriveLine, StaysSilentForBadChecksOtherNodesAndBroadcasts)
{
    startDrive();
    RawClient client(drive_->devicePath());
    Bytes badCheck = ReadP998;
    badCheck.back() ^= 1;
    EXPECT_TRUE(client.exchange(badCheck, 1, 150).empty());
    EXPECT_TRUE(client.exchange(frame({0x82, 0x01, 0xE6, 0x23, 0x00}), 1, 150).empty());
    // A broadcast is carried out, only never answered.
    EXPECT_TRUE(client.exchange(frame({0x80, 0x02, 0x01, 0x20, 0x00, 0x2C, 0x01}), 1, 150).empty());
    EXPECT_EQ(drive_->command("get P1"), "ok 300");
    // Noise and a frame cut short by a pause do not swallow the next request.
    client.send(hexBytes("FF 00 02 08 81"));
    EXPECT_TRUE(client.receive(1, 200).empty());
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
    // The bytes of the frame with the bad check are searched again, so they
    // count as noise as well.
    EXPECT_EQ(drive_->command("stats"),
              "ok frames=3 answers=1 badcheck=1 othernode=1 broadcast=1 noise=12 silent=0 faults=0");
}

TEST_F(VirtualDriveLine, EveryFaultRuleShowsOnTheWire)
{
    startDrive();
    RawClient client(drive_->devicePath());
    struct Case {
        const char *rule;
        Bytes expected;
    };
    Bytes stx = AnswerP998;
    stx[0] = 0x05;
    stx.back() ^= 0x02 ^ 0x05;
    Bytes adr = AnswerP998;
    adr[2] = 0x82;
    adr.back() ^= 0x81 ^ 0x82;
    Bytes bcc = AnswerP998;
    bcc.back() ^= 0xFF;
    Bytes twice = AnswerP998;
    twice.insert(twice.end(), AnswerP998.begin(), AnswerP998.end());
    const Case cases[] = {
        {"drop", {}},
        {"truncate bytes=6", Bytes(AnswerP998.begin(), AnswerP998.begin() + 6)},
        {"duplicate", twice},
        {"bcc", bcc},
        {"stx", stx},
        {"adr", adr},
        {"testbit", hexBytes("02 08 81 01 E6 23 00 12 00 5D")},
        {"nodata", frame({0x81, 0x11, 0xE6, 0x23, 0x00})},
        {"abort code=0x06090030", frame({0x81, 0x13, 0xE6, 0x23, 0x00, 0x30, 0x00, 0x09, 0x06})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        ASSERT_EQ(drive_->command(QStringLiteral("fault add %1 obj=0x23E6").arg(c.rule)).left(3), "ok ");
        // Wait for what should come, then a little for anything more.
        Bytes got = c.expected.empty() ? client.exchange(ReadP998, 1, 200) : client.exchange(ReadP998, c.expected.size());
        const Bytes more = client.receive(1, 50);
        got.insert(got.end(), more.begin(), more.end());
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(drive_->command("fault clear all"), "ok");
        EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
    }

    drive_->command("fault add garbage bytes=3");
    const Bytes garbled = client.exchange(ReadP998, AnswerP998.size() + 3);
    ASSERT_EQ(garbled.size(), AnswerP998.size() + 3);
    EXPECT_EQ(Bytes(garbled.begin() + 3, garbled.end()), AnswerP998);
    drive_->command("fault clear all");

    QElapsedTimer clock;
    drive_->command("fault add delay ms=250");
    clock.start();
    EXPECT_TRUE(client.exchange(ReadP998, 1, 150).empty());
    EXPECT_EQ(client.receive(AnswerP998.size(), 1000), AnswerP998);
    EXPECT_GE(clock.elapsed(), 250);
    drive_->command("fault clear all");

    drive_->command("fault add split ms=300");
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size(), 150), Bytes(AnswerP998.begin(), AnswerP998.begin() + 2));
    EXPECT_EQ(client.receive(AnswerP998.size() - 2, 1000), Bytes(AnswerP998.begin() + 2, AnswerP998.end()));
    drive_->command("fault clear all");

    // The drive answers in order: the answer behind a late one waits for it.
    drive_->command("fault add delay ms=250 count=1");
    Bytes reads = ReadP998;
    reads.insert(reads.end(), ReadP998.begin(), ReadP998.end());
    Bytes both = AnswerP998;
    both.insert(both.end(), AnswerP998.begin(), AnswerP998.end());
    EXPECT_TRUE(client.exchange(reads, 1, 150).empty());
    EXPECT_EQ(client.receive(both.size(), 1000), both);
    drive_->command("fault clear all");

    // A request lost before the drive: nothing carried out, nothing answered.
    drive_->command("fault add unheard count=1");
    const Bytes writeP1 = frame({0x81, 0x02, 0x01, 0x20, 0x00, 0x2C, 0x01});
    const std::string before = drive_->command("get P1").toStdString();
    EXPECT_TRUE(client.exchange(frame({0x81, 0x02, 0x01, 0x20, 0x00, 0x2D, 0x01}), 1, 150).empty());
    EXPECT_EQ(drive_->command("get P1").toStdString(), before);
    EXPECT_EQ(client.exchange(writeP1, 8), frame({0x81, 0x12, 0x01, 0x20, 0x00}));
    drive_->command("fault clear all");

    drive_->command("fault add silence ms=300 count=1");
    EXPECT_TRUE(client.exchange(ReadP998, 1, 100).empty());
    EXPECT_TRUE(client.exchange(ReadP998, 1, 100).empty());
    client.receive(1, 150);
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);

    drive_->command("fault clear all");
    drive_->command("fault add drop nth=2 count=1");
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
    EXPECT_TRUE(client.exchange(ReadP998, 1, 150).empty());
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
}

TEST_F(VirtualDriveLine, FaultsGivenAtStartAndRefusedRules)
{
    VirtualDrive::Options options;
    options.faults = QStringList{"abort obj=0x23E6 code=0x08000022"};
    startDrive(options);
    RawClient client(drive_->devicePath());
    EXPECT_EQ(client.exchange(ReadP998, 12), frame({0x81, 0x13, 0xE6, 0x23, 0x00, 0x22, 0x00, 0x00, 0x08}));
    EXPECT_TRUE(drive_->command("fault add wobble").startsWith("error unknown fault kind"));
    EXPECT_TRUE(drive_->command("fault list").startsWith("ok 1: abort obj=0x23E6"));
    EXPECT_EQ(drive_->command("fault clear 7"), "error no such fault");
}

TEST_F(VirtualDriveLine, NodeAddressChangesAfterItsAcknowledgement)
{
    startDrive();
    RawClient client(drive_->devicePath());
    EXPECT_EQ(client.exchange(frame({0x81, 0x02, 0xC8, 0x20, 0x00, 0x05, 0x00}), 8), frame({0x81, 0x12, 0xC8, 0x20, 0x00}));
    EXPECT_TRUE(client.exchange(ReadP998, 1, 150).empty());
    EXPECT_EQ(client.exchange(frame({0x85, 0x01, 0xE6, 0x23, 0x00}), 10), frame({0x85, 0x11, 0xE6, 0x23, 0x00, 0x12, 0x00}));
    EXPECT_TRUE(drive_->command("state").endsWith("node 5 baud 9600"));
}

// A drive carries out a write it received, then answers; what becomes of the
// answer on the line changes nothing. Only an abort stands in for the write.
TEST_F(VirtualDriveLine, ANodeAddressHoldsWhateverBecomesOfItsAcknowledgement)
{
    startDrive();
    RawClient client(drive_->devicePath());
    const Bytes writeP200 = frame({0x81, 0x02, 0xC8, 0x20, 0x00, 0x05, 0x00});
    const Bytes ack = frame({0x81, 0x12, 0xC8, 0x20, 0x00});
    const Bytes readAtNode5 = frame({0x85, 0x01, 0xE6, 0x23, 0x00});
    const Bytes answerAtNode5 = frame({0x85, 0x11, 0xE6, 0x23, 0x00, 0x12, 0x00});
    struct Row {
        const char *rule;
        Bytes expected;
        bool switches;
    };
    const Row rows[] = {
        {"drop", {}, true},
        {"silence ms=100", {}, true},
        {"delay ms=200", ack, true},
        {"truncate bytes=4", Bytes(ack.begin(), ack.begin() + 4), true},
        {"abort code=0x08000022", frame({0x81, 0x13, 0xC8, 0x20, 0x00, 0x22, 0x00, 0x00, 0x08}), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.rule);
        ASSERT_EQ(drive_->command(QStringLiteral("fault add %1 obj=0x20C8").arg(row.rule)).left(3), "ok ");
        Bytes got = row.expected.empty() ? client.exchange(writeP200, 1, 200)
                                         : client.exchange(writeP200, row.expected.size());
        const Bytes more = client.receive(1, 50);
        got.insert(got.end(), more.begin(), more.end());
        EXPECT_EQ(got, row.expected);
        client.receive(1, 100); // past any silence
        if (row.switches) {
            EXPECT_EQ(client.exchange(readAtNode5, answerAtNode5.size()), answerAtNode5);
            EXPECT_TRUE(client.exchange(ReadP998, 1, 150).empty());
        } else {
            EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
        }
        EXPECT_TRUE(drive_->command("state").endsWith(row.switches ? "node 5 baud 9600" : "node 1 baud 9600"));
        EXPECT_EQ(drive_->command("fault clear all"), "ok");
        EXPECT_EQ(drive_->command("set P200 1"), "ok");
    }

    // A late acknowledgement leaves at the old node; the drive takes up a
    // request that came meanwhile only then, at the new node: one for the
    // old node goes unanswered.
    drive_->command("fault add delay ms=300 obj=0x20C8");
    Bytes burst = writeP200;
    burst.insert(burst.end(), ReadP998.begin(), ReadP998.end());
    EXPECT_EQ(client.exchange(burst, ack.size()), ack);
    EXPECT_TRUE(client.receive(1, 150).empty());
    EXPECT_EQ(client.exchange(readAtNode5, answerAtNode5.size()), answerAtNode5);

    // A broadcast has no acknowledgement to wait for.
    EXPECT_TRUE(client.exchange(frame({0x80, 0x02, 0xC8, 0x20, 0x00, 0x07, 0x00}), 1, 150).empty());
    EXPECT_EQ(client.exchange(frame({0x87, 0x01, 0xE6, 0x23, 0x00}), 10), frame({0x87, 0x11, 0xE6, 0x23, 0x00, 0x12, 0x00}));
    EXPECT_TRUE(client.exchange(readAtNode5, 1, 150).empty());
}

// The lost acknowledgement of a new baud code takes its 8 bytes at the old
// rate before the drive switches, as one that arrives does: a client at the
// new rate is heard only from then on.
TEST_F(VirtualDriveLine, ABaudCodeWhoseAcknowledgementIsLostSwitchesWhenItWouldHaveLeft)
{
    VirtualDrive::Options options;
    options.baud = 2400;
    options.lineTime = true;
    options.faults = QStringList{"drop obj=0x20C9"};
    startDrive(options);
    RawClient client(drive_->devicePath(), 2400);
    QElapsedTimer clock;
    clock.start();
    client.send(frame({0x81, 0x02, 0xC9, 0x20, 0x00, 0x04, 0x00}));
    // The client's UART keeps its rate until the drive has taken in the write.
    while (!drive_->logText().contains("rx 02 08 81 02 C9") && clock.elapsed() < 2000)
        client.receive(1, 2);
    client.setBaud(38400);
    // Asked again every 10 ms until an answer begins; one asked after the
    // one answered may be answered too.
    Bytes answer;
    while (answer.empty() && clock.elapsed() < 2000)
        answer = client.exchange(ReadP998, 1, 10);
    const qint64 answeredMs = clock.elapsed();
    const Bytes rest = client.receive(AnswerP998.size() - answer.size(), 1000);
    answer.insert(answer.end(), rest.begin(), rest.end());
    EXPECT_EQ(answer, AnswerP998);
    // 10 request bytes and 8 lost answer bytes at 11 bits each: 18 * 11 / 2400 s.
    EXPECT_GE(answeredMs, 82);
    EXPECT_TRUE(drive_->command("state").endsWith("node 1 baud 38400"));
    ASSERT_TRUE(client.drain(0x23E7));
    client.setBaud(2400);
    EXPECT_TRUE(client.exchange(ReadP998, 1, 200).empty());
}

// The answer to one controlword value is lost, whatever steps were resent
// before it; the drive takes the word all the same. An abort refuses it.
TEST_F(VirtualDriveLine, ALostStartWordIsTakenAndAnAbortedOneIsNot)
{
    startDrive();
    RawClient client(drive_->devicePath());
    ASSERT_TRUE(client.write(0x2000 + 22, 0, 3, 2)); // remote
    ASSERT_EQ(drive_->command("fault add drop obj=0x6040.0 data=0F00 count=1").left(3), "ok ");
    for (uint16_t word : {0x06, 0x07, 0x06, 0x07}) // steps resent
        ASSERT_TRUE(client.write(0x6040, 0, word, 2)) << word;
    EXPECT_TRUE(client.exchange(writeRequest(0x6040, 0, 0x0F, 2), 1, 200).empty());
    EXPECT_TRUE(drive_->command("state").contains(" operation enabled "));
    EXPECT_TRUE(client.write(0x6040, 0, 0x0F, 2)); // only the first is lost

    ASSERT_TRUE(client.write(0x6040, 0, 0x07, 2));
    ASSERT_EQ(drive_->command("fault add abort obj=0x6040.0 data=0f00 code=0x08000022").left(3), "ok ");
    EXPECT_EQ(client.transact(writeRequest(0x6040, 0, 0x0F, 2)),
              frame({0x81, 0x13, 0x40, 0x60, 0x00, 0x22, 0x00, 0x00, 0x08}));
    EXPECT_TRUE(drive_->command("state").contains(" switched on "));
}

TEST_F(VirtualDriveLine, LineTimePacesAndAnotherBaudIsNoise)
{
    VirtualDrive::Options options;
    options.baud = 2400;
    options.lineTime = true;
    startDrive(options);
    RawClient client(drive_->devicePath(), 2400);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size(), 1000), AnswerP998);
    // 8 bytes in and 10 out at 11 bits each: 18 * 11 / 2400 s.
    EXPECT_GE(clock.elapsed(), 82);

    // Baud code 4 is acknowledged at 2400 baud, then the drive is at 38400.
    EXPECT_EQ(client.exchange(frame({0x81, 0x02, 0xC9, 0x20, 0x00, 0x04, 0x00}), 8, 1000),
              frame({0x81, 0x12, 0xC9, 0x20, 0x00}));
    EXPECT_TRUE(client.exchange(ReadP998, 1, 200).empty());
    client.setBaud(38400);
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size(), 1000), AnswerP998);
    EXPECT_TRUE(drive_->command("stats").contains(" noise=8 "));
}

TEST_F(VirtualDriveLine, LineTimeKeepsTheByteTimeOverALongBurst)
{
    VirtualDrive::Options options;
    options.baud = 38400;
    options.lineTime = true;
    startDrive(options);
    RawClient client(drive_->devicePath(), 38400);
    ASSERT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
    // Forty requests at once: the answers keep the drive's line busy from the
    // end of the first request on, so answer byte k cannot have crossed the
    // line before the 8 bytes of that request and k + 1 answer bytes.
    constexpr int Requests = 40;
    Bytes burst;
    for (int i = 0; i < Requests; ++i)
        burst.insert(burst.end(), ReadP998.begin(), ReadP998.end());
    const std::size_t answerBytes = Requests * AnswerP998.size();
    const double byteNs = 11 * 1e9 / 38400;
    QElapsedTimer clock;
    clock.start();
    client.send(burst);
    const std::vector<qint64> arrivals = client.receiveTimed(answerBytes, 2000, clock);
    ASSERT_EQ(arrivals.size(), answerBytes);
    std::size_t early = 0;
    for (std::size_t k = 0; k < arrivals.size(); ++k)
        early += static_cast<double>(arrivals[k]) < (ReadP998.size() + k + 1) * byteNs;
    EXPECT_EQ(early, 0u) << "answer bytes ahead of the line";
    // Late only by a wake-up, however many bytes went before: the delays never
    // add up (a drive rounding each byte to its timer's millisecond is some
    // 280 ms late here). The slack allows for a busy machine.
    constexpr double SlackNs = 100e6;
    EXPECT_LE(static_cast<double>(arrivals.back()), 1.05 * (ReadP998.size() + answerBytes) * byteNs + SlackNs);
}

TEST_F(VirtualDriveLine, SoftwareResetSilencesThenRestarts)
{
    VirtualDrive::Options options;
    options.extraArgs = QStringList{"--reset-ms", "300"};
    startDrive(options);
    RawClient client(drive_->devicePath());
    EXPECT_EQ(drive_->command("keypad P1 600"), "ok");
    EXPECT_EQ(client.exchange(frame({0x81, 0x02, 0xE5, 0x23, 0x00, 0x53, 0x52}), 8), frame({0x81, 0x12, 0xE5, 0x23, 0x00}));
    EXPECT_TRUE(client.exchange(ReadP998, 1, 150).empty());
    client.receive(1, 250);
    EXPECT_EQ(client.exchange(ReadP998, AnswerP998.size()), AnswerP998);
    EXPECT_EQ(drive_->command("get P999"), "ok 65535");
}

TEST_F(VirtualDriveLine, ConsoleCommands)
{
    startDrive();
    RawClient client(drive_->devicePath());
    EXPECT_EQ(drive_->command("get P999"), "ok 65535");
    EXPECT_EQ(drive_->command("keypad P2 -7"), "ok");
    EXPECT_EQ(drive_->command("get P999"), "ok 2");
    EXPECT_EQ(client.exchange(frame({0x81, 0x01, 0x02, 0x20, 0x00}), 10), frame({0x81, 0x11, 0x02, 0x20, 0x00, 0xF9, 0xFF}));
    EXPECT_EQ(drive_->command("keypad P2 101"), "error abort 0x06090030");
    EXPECT_EQ(drive_->command("set P998 7"), "ok");
    EXPECT_EQ(drive_->command("get 0x23E6"), "ok 7");
    EXPECT_EQ(drive_->command("set 0x2407.5 0x8000"), "ok");
    EXPECT_EQ(drive_->command("get 0x2407.5"), "ok 32768");
    EXPECT_EQ(drive_->command("set 0x6041 1"), "error computed by the drive");
    EXPECT_EQ(drive_->command("trip 0x2310"), "ok");
    EXPECT_TRUE(drive_->command("state").startsWith("ok 0x0018 fault"));
    EXPECT_EQ(drive_->command("get 0x603F"), "ok 8976");
    EXPECT_TRUE(drive_->command("launch").startsWith("error unknown command"));
    EXPECT_TRUE(drive_->command("set P1").startsWith("error usage"));
}

TEST_F(VirtualDriveLine, RecorderBlockOverTheLine)
{
    VirtualDrive::Options options;
    options.extraArgs = QStringList{"--record-ms", "100"};
    startDrive(options);
    RawClient client(drive_->devicePath());
    EXPECT_EQ(client.exchange(frame({0x81, 0x02, 0x93, 0x21, 0x00, 0x01, 0x00}), 8), frame({0x81, 0x12, 0x93, 0x21, 0x00}));
    EXPECT_EQ(client.exchange(frame({0x81, 0x02, 0x90, 0x21, 0x00, 0x01, 0x00}), 8), frame({0x81, 0x12, 0x90, 0x21, 0x00}));
    EXPECT_EQ(client.exchange(frame({0x81, 0x01, 0x90, 0x21, 0x00}), 10), frame({0x81, 0x11, 0x90, 0x21, 0x00, 0x01, 0x00}));
    client.receive(1, 150);
    EXPECT_EQ(client.exchange(frame({0x81, 0x01, 0x90, 0x21, 0x00}), 10), frame({0x81, 0x11, 0x90, 0x21, 0x00, 0x00, 0x00}));
    const Bytes last = client.exchange(frame({0x81, 0x01, 0x95, 0x21, 99}), 10);
    ASSERT_EQ(last.size(), 10u);
    EXPECT_EQ(last[3], 0x11);
    EXPECT_EQ(last[6], 99);
}

TEST_F(VirtualDriveLine, ProfileObjectsAnswerWithTheLengthOfEachSubIndex)
{
    startDrive();
    RawClient client(drive_->devicePath());
    EXPECT_EQ(client.transact(writeRequest(0x60FB, 3, -2, 4)), acknowledgement(0x60FB, 3));
    EXPECT_EQ(client.transact(readRequest(0x60FB, 3)), frame({0x81, 0x11, 0xFB, 0x60, 0x03, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(client.transact(writeRequest(0x60FB, 3, 5, 2)),
              frame({0x81, 0x13, 0xFB, 0x60, 0x03, 0x10, 0x00, 0x07, 0x06}));
    EXPECT_EQ(client.transact(readRequest(0x60FB, 1)), frame({0x81, 0x11, 0xFB, 0x60, 0x01, 0x64, 0x00}));
    EXPECT_EQ(client.transact(readRequest(0x6099, 0)), frame({0x81, 0x11, 0x99, 0x60, 0x00, 0x02}));
    EXPECT_EQ(client.transact(readRequest(0x6048, 2)), frame({0x81, 0x11, 0x48, 0x60, 0x02, 0x01, 0x00}));
    EXPECT_EQ(client.transact(readRequest(0x609A)), frame({0x81, 0x11, 0x9A, 0x60, 0x00, 0x20, 0x4E, 0x00, 0x00}));
    EXPECT_EQ(client.transact(readRequest(0x6087)), frame({0x81, 0x11, 0x87, 0x60, 0x00, 0xE8, 0x03, 0x00, 0x00}));
    EXPECT_EQ(client.transact(readRequest(0x6046, 3)), frame({0x81, 0x13, 0x46, 0x60, 0x03, 0x11, 0x00, 0x09, 0x06}));
}

TEST_F(VirtualDriveLine, RemoteCommandsHomeAndPositionTheMotor)
{
    startDrive();
    RawClient client(drive_->devicePath());
    ASSERT_TRUE(client.write(0x2000 + 22, 0, 3, 2)); // remote
    ASSERT_TRUE(client.write(0x6060, 0, 6, 1));
    ASSERT_TRUE(client.write(0x6098, 0, 1, 1));
    ASSERT_TRUE(client.write(0x6099, 1, 50000, 4));
    ASSERT_TRUE(client.write(0x6099, 2, 20000, 4));
    ASSERT_TRUE(client.write(0x609A, 0, 1000000, 4));
    ASSERT_TRUE(client.write(0x607C, 0, 4321, 4));
    ASSERT_TRUE(client.write(0x6040, 0, 0x06, 2));
    ASSERT_TRUE(client.write(0x6040, 0, 0x1F, 2)); // Start Homing
    EXPECT_EQ(client.awaitStatus(0x3400, 0x1400, 3000) & 0x3400, 0x1400);
    EXPECT_EQ(client.read(0x6064), 4321);

    // A set-point is taken on the rising edge of bit 4, which the homing
    // start still holds.
    ASSERT_TRUE(client.write(0x6040, 0, 0x0F, 2));
    ASSERT_TRUE(client.write(0x6060, 0, 1, 1));
    ASSERT_TRUE(client.write(0x6081, 0, 200000, 4));
    ASSERT_TRUE(client.write(0x6083, 0, 2000000, 4));
    ASSERT_TRUE(client.write(0x6084, 0, 2000000, 4));
    struct Move {
        int32_t target;
        uint16_t start;
        int64_t arrival;
    };
    for (const Move &m : {Move{10000, 0x1F, 10000}, Move{-500, 0x5F, 9500}}) {
        SCOPED_TRACE(m.target);
        ASSERT_TRUE(client.write(0x607A, 0, m.target, 4));
        ASSERT_TRUE(client.write(0x6040, 0, m.start, 2));
        ASSERT_TRUE(client.write(0x6040, 0, m.start & ~0x10, 2));
        EXPECT_EQ(client.awaitStatus(0x0400, 0x0400, 3000) & 0x0400, 0x0400);
        EXPECT_EQ(client.read(0x6064), m.arrival);
    }
}

TEST_F(VirtualDriveLine, PolePositionEstimationEndsWithinTheProgramsWait)
{
    VirtualDrive::Options options;
    options.descFile = QStringLiteral(CORVANE_FIXTURE_DIR "/tools/QLPar019.ini");
    options.extraArgs = QStringList{"--estimate-ms", "300"};
    startDrive(options);
    RawClient client(drive_->devicePath());
    ASSERT_TRUE(client.write(0x2000 + 107, 0, 2, 2)); // forward, estimate
    ASSERT_TRUE(client.write(0x2000 + 108, 0, 1, 2));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.read(0x2000 + 108), 1);
    while (client.read(0x2000 + 108) != 0 && clock.elapsed() < 3000)
        client.receive(1, 20);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(client.read(0x2000 + 106), 137);
    EXPECT_EQ(client.read(0x2000 + 107), 1); // forward, estimated
}

TEST_F(VirtualDriveLine, TerminalsMoveOverTimeAndAPinHolds)
{
    startDrive();
    RawClient client(drive_->devicePath());
    const int64_t terminals = client.read(0x2407, 5) >> 8;
    const int64_t board = client.read(0x2407, 26);
    client.receive(1, 1050);
    EXPECT_NE(client.read(0x2407, 5) >> 8, terminals);
    EXPECT_NE(client.read(0x2407, 26), board);
    EXPECT_EQ(drive_->command("set 0x2407.26 0x0102"), "ok");
    EXPECT_EQ(client.transact(readRequest(0x2407, 26)), frame({0x81, 0x11, 0x07, 0x24, 26, 0x02, 0x01}));
}

TEST_F(VirtualDriveLine, RecorderStopsOnRequestAndHoldsTheTriggeredSamples)
{
    VirtualDrive::Options options;
    options.extraArgs = QStringList{"--record-ms", "60000"};
    startDrive(options);
    RawClient client(drive_->devicePath());
    // The program's order: control word, trigger level, sources, pretrigger, start.
    ASSERT_TRUE(client.write(0x2000 + 401, 0, 0x0305, 2)); // falling edge on channel 2
    ASSERT_TRUE(client.write(0x2000 + 402, 0, 300, 2));
    ASSERT_TRUE(client.write(0x2000 + 403, 0, 2, 2));
    ASSERT_TRUE(client.write(0x2000 + 404, 0, 5, 2));
    ASSERT_TRUE(client.write(0x2000 + 407, 0, 20, 2));
    ASSERT_TRUE(client.write(0x2000 + 400, 0, 1, 2));
    EXPECT_EQ(client.read(0x2000 + 400), 1);
    EXPECT_EQ(client.transact(readRequest(0x2000 + 405, 0)),
              frame({0x81, 0x13, 0x95, 0x21, 0x00, 0x22, 0x00, 0x00, 0x08}));
    ASSERT_TRUE(client.write(0x2000 + 400, 0, 2, 2)); // stop
    EXPECT_EQ(client.read(0x2000 + 400), 0);
    std::vector<int> channel1, channel2;
    for (uint8_t k = 0; k < 100; ++k) {
        channel1.push_back(static_cast<int16_t>(client.read(0x2000 + 405, k)));
        channel2.push_back(static_cast<int16_t>(client.read(0x2000 + 406, k)));
    }
    EXPECT_NEAR(channel2[20], 300, 1);
    EXPECT_LT(channel2[21], channel2[20]);
    EXPECT_GE(*std::max_element(channel1.begin(), channel1.end()), 396);
    EXPECT_GE(*std::max_element(channel2.begin(), channel2.end()), 990);
}
