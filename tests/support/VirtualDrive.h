#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

// The virtual drive (corvane-vdrive) as a test's peer: started as a process on
// a pseudo-terminal, with CORVANE_COM<port> pointing at that terminal while it
// runs. Every wait is bounded. A test target using it depends on the target
// corvane-vdrive, so the program is built before the test runs.
class VirtualDrive
{
public:
    struct Options {
        QString descFile;      // description file; empty: the drive tests' own QLPar018.ini
        int node = 1;          // --node
        int baud = 9600;       // --baud: the drive's rate, P201 follows it
        bool lineTime = false; // --line-time: pace bytes at the baud rate, other rates are noise
        QStringList faults;    // one --fault per rule, e.g. "drop obj=0x23E6 nth=2 count=1"
        QStringList extraArgs; // further options, e.g. {"--record-ms", "100"}
        int port = 1;          // the n of CORVANE_COM<n>
    };

    VirtualDrive();
    explicit VirtualDrive(const Options &options);
    ~VirtualDrive();
    VirtualDrive(const VirtualDrive &) = delete;
    VirtualDrive &operator=(const VirtualDrive &) = delete;

    // Starts the drive, reads its terminal's path and sets CORVANE_COM<port>.
    // False (with errorString()) when it did not come up within the time.
    bool start(int timeoutMs = 5000);
    bool isRunning() const;
    QString devicePath() const { return devicePath_; }

    // Sends one console command (see tools/virtual-drive/README.md) and
    // returns its one-line reply ("ok ..." or "error ..."), or an empty
    // string when none came within the time (a reply that comes later is then
    // taken as the reply of the next command).
    QString command(const QString &line, int timeoutMs = 3000);

    // A parameter's value as the console gives it (a 16-bit parameter reads
    // unsigned); signedParameter reads it as the signed 16 bits the program
    // shows. A refused "get" or "set" fails the calling test.
    int32_t parameter(int number);
    int16_t signedParameter(int number) { return static_cast<int16_t>(parameter(number)); }
    void setParameter(int number, int value);
    // Holds the monitor value 0x2407.<subIndex> at value.
    void setMonitor(int subIndex, int value);
    // Sends a console command whose reply must be "ok"; any other fails the
    // calling test.
    void commandOk(const QString &line);

    // Quits the drive (killing it when it does not quit in time) and restores
    // CORVANE_COM<port>. True when it ended by itself.
    bool stop(int timeoutMs = 3000);

    // The drive's frame log so far: one line per frame with a time stamp.
    QString logText() const;
    // Writes the moment into the frame log (a console command that changes
    // nothing) and returns the log's size after it. A test's own code runs
    // between the program's blocking calls, so at a mark one request has
    // ended and the next is yet to come: DriveLink::requestsWithoutResends
    // never takes the same request on both sides of it for a resend.
    qsizetype mark();
    QString errorString() const { return error_; }

    static QString program();
    static QString defaultDescFile();

private:
    QString envName() const;

    Options options_;
    QProcess process_;
    QTemporaryDir dir_;
    QString devicePath_;
    QString error_;
    QByteArray savedEnv_;
    bool hadEnv_ = false;
    bool envSet_ = false;
};
