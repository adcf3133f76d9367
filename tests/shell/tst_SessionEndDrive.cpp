// The program ended from outside (SIGTERM: a logout; SIGINT: Ctrl+C in its
// terminal; SIGHUP: that terminal closed), started for real against the
// virtual drive: it writes its settings as an exit does and ends, with no
// dialog, whether it is at rest or waiting for the drive.
#include "support/DriveLink.h"
#include "support/VirtualDrive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>

namespace {

constexpr int ObjMonitor = 0x2407;    // polled by the display window
constexpr int ObjP100 = 0x2064;
constexpr int ObjP997 = 0x23E5;

const char *signalName(int signal)
{
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
}

class SessionEndDrive : public testing::Test {
protected:
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(3000);
        }
        if (HasFailure()) {
            std::cerr << program.readAll().toStdString();
            if (drive)
                std::cerr << drive->logText().right(2000).toStdString();
        }
    }

    void startDrive(int baud, bool lineTime)
    {
        VirtualDrive::Options options;
        options.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
        options.baud = baud;
        options.lineTime = lineTime;
        drive = std::make_unique<VirtualDrive>(options);
        ASSERT_TRUE(drive->start()) << drive->errorString().toStdString();
    }

    // The program on the drive, as a user starts it from a terminal: its own
    // settings folder (set to `baud` when it is not the first start's 9600),
    // the drive at COM1 (the drive sets CORVANE_COM1), English, every ending
    // signal at its default action unless `ignoredHangUp` starts it as nohup
    // does. (A test run may itself have been started with some ignored.)
    void startProgram(int baud = 9600, bool ignoredHangUp = false)
    {
        QFile::remove(config.filePath(QStringLiteral("Corvane.ini")));
        if (baud != 9600) {
            QFile file(config.filePath(QStringLiteral("Corvane.ini")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[RS232 Settings]\nNodeAdr=1\nCommPort=1\nBaudrate=" + QByteArray::number(baud) + "\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setChildProcessModifier([ignoredHangUp] {
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            for (int signal : {SIGTERM, SIGINT, SIGHUP})
                std::signal(signal, SIG_DFL);
            if (ignoredHangUp)
                std::signal(SIGHUP, SIG_IGN);
        });
        program.start(QStringLiteral(CORVANE_BIN_DIR "/corvane"), {QStringLiteral("/L=English")});
        ASSERT_TRUE(program.waitForStarted(5000));
    }

    // Starts the drive and the program on it until `reached` holds. On a busy
    // machine the program can be held past its answer time-out at every
    // attempt of one read; the upload then stops at its question ("Can not
    // read P..."), which nobody answers here, and nothing more goes to the
    // drive. That start proves nothing either way: it is made again, at most
    // three times in all.
    void startUntil(int baud, bool lineTime, const std::function<bool()> &reached, bool ignoredHangUp = false)
    {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            startDrive(baud, lineTime);
            startProgram(baud, ignoredHangUp);
            if (HasFatalFailure())
                return;
            qsizetype logged = -1;
            QElapsedTimer quiet;
            quiet.start();
            const bool stalled = !DriveLink::waitFor(
                [&] {
                    if (reached())
                        return true;
                    const qsizetype size = drive->logText().size();
                    if (size != logged) {
                        logged = size;
                        quiet.restart();
                    }
                    return quiet.elapsed() > 5000;
                },
                60000);
            if (!stalled && reached())
                return;
            std::cerr << "start " << attempt << " stalled:\n" << drive->logText().right(600).toStdString();
            program.kill();
            program.waitForFinished(3000);
            drive.reset();
        }
        FAIL() << "the program did not get there in three starts";
    }

    void send(int signal) { ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0); }

    // The program ended by itself, as an exit ends it.
    void expectCleanEnd()
    {
        ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    // Every key was written, the line's among them; the display window
    // open or not when displayShown says.
    void expectSettingsWritten(int baud, const char *displayShown)
    {
        const QByteArray written = settings();
        EXPECT_TRUE(written.contains("[RS232 Settings]\nNodeAdr=1\nCommPort=1\nBaudrate=" + QByteArray::number(baud)
                                     + "\nPollInterval=200\n"))
            << written.toStdString();
        EXPECT_TRUE(written.contains("frmMain_Width=12000\nfrmMain_Height=9000\nfrmMain_State=0\n"))
            << written.toStdString();
        if (displayShown != nullptr) {
            EXPECT_TRUE(written.contains(displayShown)) << written.toStdString();
        }
        EXPECT_TRUE(written.contains("frmRw_Visible=0\n")) << "the last key: every key was written";
    }

    QByteArray settings() const
    {
        QFile file(config.filePath(QStringLiteral("Corvane.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir config;
    std::unique_ptr<VirtualDrive> drive;
    QProcess program;
};

} // namespace

TEST_F(SessionEndDrive, AnEndingSignalWritesTheSettingsAndEndsWithoutADialog)
{
    const struct {
        const char *when;
        int signal;
        bool lineTime;
        int object;   // the drive has been asked for it
        const char *displayShown;
    } cases[] = {
        // connected, the display, terminal, control-scheme and list windows open
        {"at rest", SIGTERM, false, ObjMonitor, "frmDisplay_Visible=-1"},
        {"at rest", SIGINT, false, ObjMonitor, "frmDisplay_Visible=-1"},
        {"at rest", SIGHUP, false, ObjMonitor, "frmDisplay_Visible=-1"},
        // inside the upload: a read of the drive waits for its answer
        {"waiting for the drive", SIGTERM, true, ObjP100, "frmDisplay_Visible=0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.when) + ", " + signalName(c.signal));
        startUntil(9600, c.lineTime, [&] {
            return DriveLink::requestsFor(drive->logText(), c.object, c.object == ObjMonitor ? 4 : 0) > 0;
        });
        ASSERT_FALSE(HasFatalFailure());

        send(c.signal);
        expectCleanEnd();
        expectSettingsWritten(9600, c.displayShown);
        drive.reset();
    }
}

// Started as nohup starts it, the program outlives its terminal: a hang-up
// it was told to ignore changes nothing, and it still polls the drive.
TEST_F(SessionEndDrive, AHangUpIgnoredAtTheStartStaysIgnored)
{
    const auto polls = [&] { return DriveLink::requestsFor(drive->logText(), ObjMonitor, 4); };
    startUntil(9600, false, [&] { return polls() > 0; }, true);
    ASSERT_FALSE(HasFatalFailure());
    send(SIGHUP);
    const int before = polls();
    EXPECT_TRUE(DriveLink::waitFor([&] { return polls() >= before + 5; }, 10000)) << "the program ended";
    program.terminate();
    expectCleanEnd();
    expectSettingsWritten(9600, "frmDisplay_Visible=-1");
}

namespace {

// An ending signal at moments of the start-up upload, at a line rate.
struct UploadEnd {
    int signal;
    int baud;
    std::vector<int> moments;   // indices into uploadMoments
};

const struct {
    const char *name;
    int object;
    const char *data;   // the request's bytes as the log gives them; "" for a read
} uploadMoments[] = {
    {"opening the internal values", ObjP997, "56 49"},
    {"reading the first parameter", 0x2001, ""},
    {"reading P100", ObjP100, ""},
    {"reading P746", 0x22EA, ""},
    {"reading the last parameter", 0x231F, ""},
};

void PrintTo(const UploadEnd &row, std::ostream *os)
{
    *os << signalName(row.signal) << " at " << row.baud << " baud";
}

class SessionEndDuringUpload : public SessionEndDrive, public testing::WithParamInterface<UploadEnd> {};

} // namespace

// The program ends, and the drive's internal values are closed again: the
// upload's closing write of P997 goes out although nothing else new does
// once the program ends, and it reaches the drive whole, at the line's rate,
// before the port closes (a frame still on its way when the port fell back
// to the rate it found at opening reached the drive as noise). The settings
// are written as an exit writes them.
TEST_P(SessionEndDuringUpload, ClosesTheDrivesInternalValues)
{
    const UploadEnd &row = GetParam();
    for (int index : row.moments) {
        const auto &moment = uploadMoments[index];
        SCOPED_TRACE(moment.name);
        const auto asked = [&] {
            for (const DriveLink::Request &r : DriveLink::requests(drive->logText())) {
                if (r.object == moment.object && r.data == QLatin1String(moment.data))
                    return true;
            }
            return false;
        };
        startUntil(row.baud, true, asked);
        ASSERT_FALSE(HasFatalFailure());
        const qsizetype signalled = drive->logText().size();
        send(row.signal);
        expectCleanEnd();
        // The drive takes in whatever is still on the line.
        EXPECT_TRUE(DriveLink::waitFor([&] { return drive->command(QStringLiteral("get P997")) == "ok 0"; }, 5000))
            << "the internal values are still open";
        const QString after = drive->logText().mid(signalled);
        EXPECT_FALSE(after.contains(QLatin1String("rx noise"))) << "a frame reached the drive at another rate";
        // The signal comes a little after the moment (the upload may even
        // have ended by then, the last parameter read): what follows it
        // writes nothing but the closing of the internal values.
        for (const DriveLink::Request &r : DriveLink::requests(after)) {
            EXPECT_TRUE(r.data.isEmpty() || (r.object == ObjP997 && r.data == QLatin1String("00 00")))
                << "a write after the signal: " << r.object << " " << r.data.toStdString();
        }
        // (The windows may have opened: the upload may have ended.)
        expectSettingsWritten(row.baud, nullptr);
        drive.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    SignalsAndRates, SessionEndDuringUpload,
    testing::Values(UploadEnd{SIGTERM, 9600, {0, 1, 2, 3, 4}}, UploadEnd{SIGTERM, 19200, {0, 1, 2, 3, 4}},
                    UploadEnd{SIGTERM, 38400, {0, 1, 2, 3, 4}}, UploadEnd{SIGINT, 38400, {0, 2, 4}},
                    UploadEnd{SIGHUP, 19200, {0, 3, 4}}),
    [](const testing::TestParamInfo<UploadEnd> &info) {
        return signalName(info.param.signal) + std::to_string(info.param.baud);
    });
