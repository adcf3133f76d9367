// Reads every parameter of a description file twice with blocking reads, then
// runs continuous poll cycles, against the virtual drive emulating the line
// time of 9600 and 38400 baud. For each it prints the time taken, the time
// the bytes need on the line (11 bits per byte) and their ratio; then the
// turnaround per telegram without line time.
//
//   corvane-bench-engine [description file]
#include "comm/TLCommEvents.h"
#include "comm/clsTLComm.h"
#include "services/globals.h"
#include "support/VirtualDrive.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <functional>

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
    engine.ReadValue(1, 0x23E6, 0, value, length);  // the line is awake

    line.bytes = 0;
    line.resends = 0;
    QElapsedTimer clock;
    clock.start();
    int reads = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int number : numbers) {
            engine.ReadValue(1, 0x2000 + number, 0, value, length);
            ++reads;
        }
    }
    report("blocking reads", baud, clock.nsecsElapsed(), line, reads, lineTime);

    for (int i = 0; i < PolledObjects && i < numbers.size(); ++i)
        engine.AddPollItem(1, 1, 0x2000 + numbers.at(i), 0);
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
    if (numbers.isEmpty()) {
        std::fprintf(stderr, "no parameters in %s\n", qPrintable(descFile));
        return 1;
    }
    std::printf("%s: %lld parameters, %d bits per byte on the line\n", qPrintable(descFile),
                static_cast<long long>(numbers.size()), BitsPerByte);
    for (int baud : {9600, 38400}) {
        if (!run(descFile, numbers, baud, true))
            return 1;
    }
    // The same without line time: what the engine, the pseudo-terminal and
    // the drive process add per telegram, the floor under the ratios above.
    return run(descFile, numbers, 38400, false) ? 0 : 1;
}
