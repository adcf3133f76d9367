// The program ended by SIGTERM (a session that logs out), started for real
// against the virtual drive: it writes its settings as an exit does and ends,
// with no dialog, whether it is at rest or waiting for the drive.
#include "support/DriveLink.h"
#include "support/VirtualDrive.h"

#include "services/modDUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

constexpr int ObjMonitor = 0x2407;    // polled by the display window
constexpr int ObjP100 = 0x2064;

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

    // The program on the drive, as a user starts it: its own settings
    // folder, the drive at COM1 (the drive sets CORVANE_COM1), English.
    void startProgram()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(CORVANE_BIN_DIR "/corvane"), {QStringLiteral("/L=English")});
        ASSERT_TRUE(program.waitForStarted(5000));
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

TEST_F(SessionEndDrive, SigtermWritesTheSettingsAndEndsWithoutADialog)
{
    const struct {
        const char *when;
        bool lineTime;
        int object;   // the drive has been asked for it
        const char *displayShown;
    } cases[] = {
        // connected, the display, terminal, control-scheme and list windows open
        {"at rest", false, ObjMonitor, "frmDisplay_Visible=-1"},
        // inside the upload: a read of the drive waits for its answer
        {"waiting for the drive", true, ObjP100, "frmDisplay_Visible=0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        VirtualDrive::Options options;
        options.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
        options.lineTime = c.lineTime;
        drive = std::make_unique<VirtualDrive>(options);
        ASSERT_TRUE(drive->start()) << drive->errorString().toStdString();
        QFile::remove(config.filePath(QStringLiteral("Corvane.ini")));
        startProgram();
        ASSERT_TRUE(DriveLink::waitFor(
            [&] { return DriveLink::requestsFor(drive->logText(), c.object, c.object == ObjMonitor ? 4 : 0) > 0; },
            30000));

        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QByteArray written = settings();
        EXPECT_TRUE(written.contains("[RS232 Settings]\nNodeAdr=1\nCommPort=1\nBaudrate=9600\nPollInterval=200\n"))
            << written.toStdString();
        EXPECT_TRUE(written.contains("frmMain_Width=12000\nfrmMain_Height=9000\nfrmMain_State=0\n"))
            << written.toStdString();
        EXPECT_TRUE(written.contains(c.displayShown)) << written.toStdString();
        EXPECT_TRUE(written.contains("frmRw_Visible=0\n")) << "the last key: every key was written";
        drive.reset();
    }
}

// SIGTERM at moments of the start-up upload: the program ends, and the
// drive's internal values are closed again. The upload's closing write of
// P997 goes out although nothing else new does once the program ends: no
// other write follows the signal.
TEST_F(SessionEndDrive, SigtermDuringTheUploadClosesTheDrivesInternalValues)
{
    constexpr int ObjP997 = 0x23E5;
    const struct {
        const char *moment;
        int object;
        const char *data;   // the request's bytes as the log gives them; "" for a read
    } moments[] = {
        {"opening the internal values", ObjP997, "56 49"},
        {"reading the first parameter", 0x2001, ""},
        {"reading P100", ObjP100, ""},
        {"reading P746", 0x22EA, ""},
        {"reading the last parameter", 0x231F, ""},
    };
    for (const auto &m : moments) {
        SCOPED_TRACE(m.moment);
        VirtualDrive::Options options;
        options.descFile = QStringLiteral(CORVANE_BIN_DIR "/QLPar012.ini");
        options.lineTime = true;
        drive = std::make_unique<VirtualDrive>(options);
        ASSERT_TRUE(drive->start()) << drive->errorString().toStdString();
        startProgram();
        const auto asked = [&] {
            for (const DriveLink::Request &r : DriveLink::requests(drive->logText())) {
                if (r.object == m.object && r.data == QLatin1String(m.data))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(DriveLink::waitFor(asked, 30000));
        const qsizetype signalled = drive->logText().size();
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end";
        // The drive has taken whatever was on the line.
        modDUtil::Wait(200);
        EXPECT_EQ(drive->command(QStringLiteral("get P997")), QStringLiteral("ok 0"));
        // The signal comes a little after the moment (the upload may even
        // have ended by then, the last parameter read): what follows it
        // writes nothing but the closing of the internal values.
        for (const DriveLink::Request &r : DriveLink::requests(drive->logText().mid(signalled))) {
            EXPECT_TRUE(r.data.isEmpty() || (r.object == ObjP997 && r.data == QLatin1String("00 00")))
                << "a write after the signal: " << r.object << " " << r.data.toStdString();
        }
        drive.reset();
    }
}
