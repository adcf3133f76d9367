#pragma once

#include "tools/virtual-drive/DeadlineTimer.h"
#include "tools/virtual-drive/DescriptionFile.h"
#include "tools/virtual-drive/Drive.h"
#include "tools/virtual-drive/Faults.h"
#include "tools/virtual-drive/FrameCodec.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace vdrive {

struct ServerOptions {
    std::string descPath;
    int node = 1;
    int baud = 9600;
    bool lineTime = false;
    std::vector<std::string> faults;
    std::string linkPath;
    std::string logPath;
    int64_t resetMs = 1000;
    int64_t recordMs = 300;
    int64_t estimateMs = 1500;
    int64_t gapMs = 50;
    std::vector<int> modes;
};

int baudToCode(int baud); // -1 for a rate the drive does not know

// The drive on a pseudo-terminal: the line, its timing, the faults, the
// console on standard input and the frame log. One thread, driven by events.
class DriveServer : public QObject
{
    Q_OBJECT
public:
    // Throws std::runtime_error when the pseudo-terminal or the log cannot be made.
    DriveServer(const ServerOptions &options, const DescriptionFile &description);
    ~DriveServer() override;

    const std::string &slavePath() const { return slavePath_; }

private:
    struct Pending {
        int64_t dueNs;
        Bytes bytes;
        // Sent but lost on the line: it keeps the drive's line busy for its
        // bytes, and none of them arrives.
        bool lost = false;
        // The acknowledgement of a new node or rate: the drive takes them up
        // once its last byte has left.
        bool switchesLink = false;
    };

    void onMasterReadable();
    void onStdinReadable();
    void onInputDue();
    void onOutputDue();
    void onGap();
    void tick();

    int64_t nowNs() const { return clock_.nsecsElapsed(); }
    int64_t nowMs() const { return clock_.elapsed(); }
    int64_t byteNs() const;
    int clientBaud() const;
    void receive(const Bytes &bytes);
    void processFrames();
    // The drive answers one request at a time: a request that comes while
    // an answer of the drive still waits to leave is taken up once it has
    // (at the node and rate the drive has then).
    void handleRequest(const Telegram &request);
    void takeUp(const Telegram &request);
    void queueOutput(Pending pending);
    void switchLink();
    void scheduleOutput();
    void writeMaster(const Bytes &bytes);
    void log(const std::string &text);
    std::string command(const std::string &line);
    void reply(const std::string &text);

    ServerOptions options_;
    Drive drive_;
    FaultRules faults_;
    FrameReader reader_;
    std::mt19937 noise_{12345};
    QElapsedTimer clock_;
    int masterFd_ = -1;
    int slaveFd_ = -1;
    std::string slavePath_;
    FILE *log_ = stderr;
    QSocketNotifier *masterNotifier_ = nullptr;
    QSocketNotifier *stdinNotifier_ = nullptr;
    QTimer tickTimer_;
    DeadlineTimer inputTimer_;
    DeadlineTimer outputTimer_;
    QTimer gapTimer_;
    std::string stdinBuffer_;
    std::deque<Pending> input_;
    std::deque<Pending> output_;
    std::deque<Telegram> waiting_;
    int64_t inputLineFreeNs_ = 0;
    // When the byte last handed to the frame reader arrived: with line time
    // the moment its last bit crossed the line, which an answer waits for.
    int64_t arrivalNs_ = 0;
    int64_t outputLineFreeNs_ = 0;
    int64_t silentUntilMs_ = 0;

    struct Stats {
        long frames = 0;
        long answers = 0;
        long badCheck = 0;
        long otherNode = 0;
        long broadcast = 0;
        long noiseBytes = 0;
        long ignored = 0;
    } stats_;
};

}
