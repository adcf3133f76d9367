/*
 * Runs the virtual drive as a child process and talks to it one line at a time over its standard
 * input and output. start launches it with the options as arguments and waits for its first line,
 * the device path. That path is exported in CORVANE_COM<port>, after any earlier value is saved.
 * stop asks the drive to quit, kills it past the timeout and restores the variable. command sends
 * one line and returns one trimmed reply, or empty on failure; the parameter helpers build on it
 * and report through gtest expectations, and logText reads the frame log whole.
 */
#include "support/VirtualDrive.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The drive writes a line to its log for every frame, flushed at once so a
// test reads it the moment the answer is in. On a disk such a write now and
// then waits milliseconds for the file system, and the drive's line with it;
// in memory it never does.
QString logFolderTemplate()
{
    // /dev/shm is used when it is a writable folder, and the system temp folder otherwise;
    // QTemporaryDir fills in the XXXXXX.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return memory.filePath() + QStringLiteral("/corvane-vdrive-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/corvane-vdrive-XXXXXX");
}

} // namespace

VirtualDrive::VirtualDrive() : VirtualDrive(Options()) {}

// The log folder is created here, which is why start checks that it is valid.
VirtualDrive::VirtualDrive(const Options &options) : options_(options), dir_(logFolderTemplate()) {}

VirtualDrive::~VirtualDrive()
{
    // The destructor gives the drive 1000 ms to quit before it is killed.
    stop(1000);
}

QString VirtualDrive::program()
{
    return QStringLiteral(CORVANE_BIN_DIR "/corvane-vdrive");
}

QString VirtualDrive::defaultDescFile()
{
    return QStringLiteral(CORVANE_FIXTURE_DIR "/tools/QLPar018.ini");
}

QString VirtualDrive::envName() const
{
    // For example, port 3 gives CORVANE_COM3.
    return QStringLiteral("CORVANE_COM%1").arg(options_.port);
}

bool VirtualDrive::start(int timeoutMs)
{
    // isRunning is also true while the process is still starting, so a second start is refused
    // then too.
    if (isRunning()) {
        error_ = QStringLiteral("already running");
        return false;
    }
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder for the drive's log");
        return false;
    }
    // An empty descFile falls back to QLPar018 from the fixture folder.
    QStringList args{"--desc", options_.descFile.isEmpty() ? defaultDescFile() : options_.descFile,
                     "--node", QString::number(options_.node), "--baud", QString::number(options_.baud),
                     "--log", dir_.filePath("frames.log")};
    if (options_.lineTime)
        args << "--line-time";
    for (const QString &rule : options_.faults)
        args << "--fault" << rule;
    args << options_.extraArgs;
    // Errors go to a file: a pipe nobody reads would stall the drive.
    process_.setStandardErrorFile(dir_.filePath("stderr.txt"));
    process_.start(program(), args);
    // One deadline covers both the process start and the first line, so together they take at most
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    if (!process_.waitForStarted(static_cast<int>(deadline.remainingTime()))) {
        error_ = QStringLiteral("cannot start %1: %2").arg(program(), process_.errorString());
        return false;
    }
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running
            || !process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            // A line may have arrived just as the wait gave up, so it is checked once more before
            // failing.
            if (process_.canReadLine())
                break;
            // The drive's error output goes into the message, and the drive is stopped before
            // returning.
            QFile err(dir_.filePath("stderr.txt"));
            err.open(QIODevice::ReadOnly);
            error_ = QStringLiteral("the drive did not report its line: %1").arg(QString::fromLocal8Bit(err.readAll()));
            stop(1000);
            return false;
        }
    }
    devicePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    // The variable's earlier state is saved before it is overwritten, so stop can restore it or
    // unset it.
    hadEnv_ = qEnvironmentVariableIsSet(envName().toLatin1().constData());
    savedEnv_ = qgetenv(envName().toLatin1().constData());
    qputenv(envName().toLatin1().constData(), devicePath_.toLocal8Bit());
    envSet_ = true;
    return true;
}

bool VirtualDrive::isRunning() const
{
    return process_.state() != QProcess::NotRunning;
}

QString VirtualDrive::command(const QString &line, int timeoutMs)
{
    if (process_.state() != QProcess::Running)
        return {};
    // One command per line; a reply counts only once a whole line has arrived.
    process_.write(line.toUtf8() + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    if (!process_.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return {};
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running
            || !process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            return process_.canReadLine() ? QString::fromUtf8(process_.readLine()).trimmed() : QString();
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

// A reply such as "ok 250" gives 250. Any other reply fails the test and usually yields 0.
int32_t VirtualDrive::parameter(int number)
{
    const QString reply = command(QStringLiteral("get P%1").arg(number));
    EXPECT_TRUE(reply.startsWith(QStringLiteral("ok "))) << "get P" << number << ": " << reply.toStdString();
    return reply.mid(3).toInt();
}

void VirtualDrive::setParameter(int number, int value)
{
    commandOk(QStringLiteral("set P%1 %2").arg(number).arg(value));
}

void VirtualDrive::setMonitor(int subIndex, int value)
{
    // Monitor values are subindexes of object 0x2407.
    commandOk(QStringLiteral("set 0x2407.%1 %2").arg(subIndex).arg(value));
}

void VirtualDrive::commandOk(const QString &line)
{
    // Only the exact reply "ok" passes.
    EXPECT_EQ(command(line), QStringLiteral("ok")) << line.toStdString();
}

bool VirtualDrive::stop(int timeoutMs)
{
    bool byItself = true;
    if (isRunning()) {
        // quit is written only to a fully running process, not one that is still starting.
        if (process_.state() == QProcess::Running) {
            process_.write("quit\n");
            process_.closeWriteChannel();
        }
        byItself = process_.waitForFinished(timeoutMs);
        // A drive that has not ended in time is killed, and false reports that it did not end by
        // itself.
        if (!byItself) {
            process_.kill();
            process_.waitForFinished(1000);
        }
    }
    // The variable is restored whenever start set it, even if the process has already ended.
    if (envSet_) {
        if (hadEnv_)
            qputenv(envName().toLatin1().constData(), savedEnv_);
        else
            qunsetenv(envName().toLatin1().constData());
        envSet_ = false;
    }
    return byItself;
}

qsizetype VirtualDrive::mark()
{
    // Returns the log's length in characters after a state round trip; text from this offset on
    // came later.
    EXPECT_TRUE(command(QStringLiteral("state")).startsWith(QStringLiteral("ok "))) << "no mark in the frame log";
    return logText().size();
}

QString VirtualDrive::logText() const
{
    QFile file(dir_.filePath("frames.log"));
    // A missing log reads as empty text.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}
