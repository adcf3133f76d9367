// Reads every parameter of a description file twice with blocking reads, then
// runs continuous poll cycles, then the program's upload of the sample set,
// against the virtual drive emulating the line time of 9600 and 38400 baud.
// For each it prints the time taken, the time the bytes need on the line (11
// bits per byte) and their ratio; first the same reads by a bare client, the
// floor that the drive and the pseudo-terminal leave; then the turnaround per
// telegram without line time.
//
//   corvane-bench-engine [description file]
//
// Run it on an X display (QT_QPA_PLATFORM=xcb under Xvfb) to see what
// painting the progress window costs, as in the program.
#include "comm/DriveObject.h"
#include "comm/TLCommEvents.h"
#include "comm/clsTLComm.h"
#include "params/clsParamSet.h"
#include "services/globals.h"
#include "shell/ProgramWindows.h"
#include "support/DriveSession.h"
#include "support/VirtualDrive.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int BitsPerByte = 11;  // start, 8 data, parity, stop
constexpr int PolledObjects = 30;
constexpr int PollCycles = 20;

// Counts the bytes of every frame sent and received, from the engine's
// telegram dumps, and the resends.
class LineCounter : public TLCommEvents {
public:
    qint64 bytes = 0;
    int resends = 0;
    int polls = 0;
    std::function<void()> onPoll;

    void Event_OnMessage(const QString &message) override
    {
        if (message.endsWith(QLatin1String(" out")) || message.endsWith(QLatin1String(" in")))
            bytes += message.count(QLatin1String("0x"));
        else if (message == QLatin1String("Time Out, Retry"))
            ++resends;
    }
    void Event_PollDataReceived(int16_t, const QByteArray &, int16_t, int32_t) override
    {
        ++polls;
        if (onPoll)
            onPoll();
    }
    void Event_CommSpeedChanged(int16_t) override {}
    void Event_CommStateChanged(int16_t) override {}
    void Event_PollingFailed(int16_t, int32_t) override {}
    void Event_TelegramReceived(int16_t, int16_t, int32_t, int16_t, const QByteArray &, int16_t, const QByteArray &,
                                int16_t) override
    {
    }
};

QList<int> parameterNumbers(const QString &descFile)
{
    QFile file(descFile);
    QList<int> numbers;
    if (!file.open(QIODevice::ReadOnly))
        return numbers;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("Number="))
            numbers << line.mid(7).toInt();
    }
    return numbers;
}

void report(const char *what, int baud, qint64 elapsedNs, const LineCounter &line, int telegrams, bool lineTime)
{
    const double seconds = elapsedNs / 1e9;
    if (!lineTime) {
        // No line to compare with: the turnaround of engine, terminal and drive.
        std::printf("%-15s unpaced     %4d telegrams  %7.3f s  %.3f ms per telegram  resends %d\n", what, telegrams,
                    seconds, seconds * 1000 / qMax(1, telegrams), line.resends);
        return;
    }
    const double lineSeconds = static_cast<double>(line.bytes) * BitsPerByte / baud;
    std::printf("%-15s %5d baud  %4d telegrams  %6lld bytes  %7.3f s  line %7.3f s  ratio %.3f  resends %d\n", what,
                baud, telegrams, static_cast<long long>(line.bytes), seconds, lineSeconds,
                lineSeconds > 0 ? seconds / lineSeconds : 0.0, line.resends);
}

// A client with nothing in it but the line: it writes each read request and
// polls the terminal until the whole answer is in. Its ratio is what the
// drive and the pseudo-terminal leave for any client; the engine's own share
// is the difference.
bool bareReads(const QString &devicePath, const QList<int> &numbers, int baud, LineCounter &line, int &reads)
{
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    tio.c_cflag |= PARENB;
    ::cfsetspeed(&tio, baud == 9600 ? B9600 : B38400);
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);
    for (int pass = 0; pass < 2; ++pass) {
        for (int number : numbers) {
            const int object = 0x2000 + number;
            unsigned char frame[8] = {0x02, 6, 0x81, 0x01, static_cast<unsigned char>(object),
                                      static_cast<unsigned char>(object >> 8), 0, 0};
            for (int i = 0; i < 7; ++i)
                frame[7] ^= frame[i];
            if (::write(fd, frame, sizeof frame) != static_cast<ssize_t>(sizeof frame))
                break;
            line.bytes += sizeof frame;
            QElapsedTimer t; t.start(); std::vector<qint64> at;
            unsigned char answer[64];
            int have = 0;
            int want = 2;
            while (have < want) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 500) <= 0)
                    break;
                const ssize_t n = ::read(fd, answer + have, sizeof answer - have);
                if (n > 0) {
                    have += static_cast<int>(n); at.push_back(t.nsecsElapsed()/1000);}
                if (have >= 2)
                    want = 2 + answer[1];
            }
            line.bytes += have;

            ++reads;
        }
    }
    ::close(fd);
    return true;
}

bool run(const QString &descFile, const QList<int> &numbers, int baud, bool lineTime)
{
    VirtualDrive::Options options;
    options.descFile = descFile;
    options.baud = baud;
    options.lineTime = lineTime;
    VirtualDrive drive(options);
    if (!drive.start()) {
        std::fprintf(stderr, "virtual drive: %s\n", qPrintable(drive.errorString()));
        return false;
    }
    if (lineTime) {
        LineCounter bare;
        int reads = 0;
        QElapsedTimer clock;
        clock.start();
        if (bareReads(drive.devicePath(), numbers, baud, bare, reads))
            report("bare reads", baud, clock.nsecsElapsed(), bare, reads, lineTime);
    }
    gNodeAdr = 1;
    LineCounter line;
    clsTLComm engine(line);
    engine.setTimeOutInterval(100);
    engine.setCommPort(1);
    engine.setBaudRate(baud);
    engine.setLevel(1);
    engine.setMessaging(0x0003);

    int32_t value = 0;
    int16_t length = 0;
    engine.ReadValue(1, DriveObject::DeviceType, 0, value, length);  // the line is awake

    line.bytes = 0;
    line.resends = 0;
    QElapsedTimer clock;
    clock.start();
    int reads = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int number : numbers) {
            engine.ReadValue(1, DriveObject::Param(number), 0, value, length);
            ++reads;
        }
    }
    report("blocking reads", baud, clock.nsecsElapsed(), line, reads, lineTime);

    for (int i = 0; i < PolledObjects && i < numbers.size(); ++i)
        engine.AddPollItem(1, 1, DriveObject::Param(numbers.at(i)), 0);
    const int target = PollCycles * qMin<int>(PolledObjects, static_cast<int>(numbers.size()));
    QEventLoop loop;
    line.onPoll = [&] {
        if (line.polls >= target) {
            engine.setPollInterval(-1);
            loop.quit();
        }
    };
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    line.bytes = 0;
    line.resends = 0;
    clock.restart();
    engine.setPollInterval(0);
    loop.exec();
    report("poll cycles", baud, clock.nsecsElapsed(), line, line.polls, lineTime);
    engine.setLevel(0);
    drive.stop();
    return true;
}

// The bytes of the frames the drive logged, in either direction.
qint64 loggedBytes(const QString &log)
{
    static const QRegularExpression frame(QStringLiteral(" [rt]x ((?:[0-9A-F]{2} ?)+)"));
    qint64 bytes = 0;
    for (auto it = frame.globalMatch(log); it.hasNext();)
        bytes += it.next().captured(1).trimmed().count(QLatin1Char(' ')) + 1;
    return bytes;
}

// The upload of the program: the sample set loaded, the program's windows
// installed (the progress window shows and paints as it goes), every value
// read from the drive.
bool upload(int baud, bool lineTime)
{
    DriveSession::Options options = DriveSession::SampleSet(baud);
    options.drive.lineTime = lineTime;
    DriveSession session(options);
    if (!session.start()) {
        std::fprintf(stderr, "upload: %s\n", qPrintable(session.errorString()));
        return false;
    }
    ProgramWindows::Install();
    const qsizetype mark = session.drive().logText().size();
    QElapsedTimer clock;
    clock.start();
    const bool done = ParamSet().UpLoad();
    const qint64 elapsed = clock.nsecsElapsed();
    const QString log = session.drive().logText().mid(mark);
    LineCounter line;
    line.bytes = loggedBytes(log);
    if (!done)
        std::fprintf(stderr, "upload: failed\n");
    report("upload", baud, elapsed, line, static_cast<int>(log.count(QLatin1String(" rx "))), lineTime);
    return done;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    resetGlobals();
    gLanguage = 1;
    const QString descFile = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                      : QStringLiteral(CORVANE_SOURCE_DIR "/resources/QLPar012.ini");
    const QList<int> numbers = parameterNumbers(descFile);
    // The program's main window is up before its first transfer: the style,
    // the fonts and the display connection are loaded by then.
    {
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }
    if (numbers.isEmpty()) {
        std::fprintf(stderr, "no parameters in %s\n", qPrintable(descFile));
        return 1;
    }
    std::printf("%s: %lld parameters, %d bits per byte on the line\n", qPrintable(descFile),
                static_cast<long long>(numbers.size()), BitsPerByte);
    for (int baud : {9600, 38400}) {
        if (!run(descFile, numbers, baud, true) || !upload(baud, true))
            return 1;
    }
    // The same without line time: what the engine, the pseudo-terminal and
    // the drive process add per telegram, the floor under the ratios above.
    return run(descFile, numbers, 38400, false) && upload(38400, false) ? 0 : 1;
}
