#include "platform/PrivateProfile.h"
#include "services/globals.h"
#include "shell/clsWindowPlacement.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include "support/FileSizeLimit.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

QString settingsFile()
{
    return PrivateProfile::FilePath(QStringLiteral("Corvane.ini"));
}

QByteArray readSettings()
{
    QFile f(settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeSettings(const QByteArray &content)
{
    QFile f(settingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        gIniFile = QStringLiteral("Corvane.ini");
        QFile::remove(settingsFile());
    }
    void TearDown() override
    {
        QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(settingsFile());
    }
    ScriptedPromptInstaller prompt;
};

TEST_F(SettingsFile, AFirstStartTakesTheDefaults)
{
    QWidget mainWindow;
    modMain::GetIniData(&mainWindow);
    EXPECT_EQ(gNodeAdr, 1);
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gBaudrate, 9600);
    EXPECT_EQ(gPollInterval, 200);
    EXPECT_EQ(gMainWindowState, 0);
    EXPECT_FALSE(gNoWatchWarn);
    // 12000 x 9000 twips, centred on the screen, still hidden.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(mainWindow.geometry(), QRect(qRound((screen.width() * 15 - 12000) / 2.0 / 15),
                                           qRound((screen.height() * 15 - 9000) / 2.0 / 15), 800, 600));
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(SettingsFile, StoredValuesAreRead)
{
    writeSettings("[RS232 Settings]\nNodeAdr=7\nCommPort=3\nBaudrate=38400\nPollInterval=100.9\n"
                  "[Window Settings]\nfrmMain_Left=1500\nfrmMain_Top=750\nfrmMain_Width=6000\nfrmMain_Height=4500\n"
                  "frmMain_State=1\n[General Settings]\nNoWatchWarn=-1\n");
    QWidget mainWindow;
    modMain::GetIniData(&mainWindow);
    EXPECT_EQ(gNodeAdr, 7);
    EXPECT_EQ(gCommPort, 3);
    EXPECT_EQ(gBaudrate, 38400);
    EXPECT_EQ(gPollInterval, 100);
    EXPECT_EQ(gMainWindowState, 0);   // never starts minimized
    EXPECT_TRUE(gNoWatchWarn);
    EXPECT_EQ(mainWindow.geometry(), QRect(100, 50, 400, 300));

    for (const auto &[stored, state] : {std::pair{"2", 2}, {"0", 0}, {"5", 0}, {"-2", 0}}) {
        writeSettings(QByteArray("[Window Settings]\nfrmMain_State=") + stored + "\n");
        modMain::GetIniData(&mainWindow);
        EXPECT_EQ(gMainWindowState, state) << stored;
    }
}

// A stored placement the window cannot take falls back to the default: a
// size below the window's smallest or beyond the screen's, or a title bar on
// no screen. One the window can take is kept, also partly off the screen.
TEST_F(SettingsFile, AMainWindowPlacementItCannotTakeFallsBackToTheDefault)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QRect fallback(qRound((screen.width() * 15 - 12000) / 2.0 / 15), qRound((screen.height() * 15 - 9000) / 2.0 / 15),
                         800, 600);
    // Keys in pixels of the screen (15 twips each), or as a file holds them.
    const auto twips = [](int left, int top, int width, int height) {
        return QStringLiteral("frmMain_Left=%1\nfrmMain_Top=%2\nfrmMain_Width=%3\nfrmMain_Height=%4\n")
            .arg(left * 15).arg(top * 15).arg(width * 15).arg(height * 15);
    };
    const int w = screen.width();
    const int h = screen.height();
    const struct {
        QString placement;
        QRect geometry;
    } cases[] = {
        {twips(100, 100, 400, 300), QRect(100, 100, 400, 300)},
        {twips(-100, 100, 400, 300), QRect(-100, 100, 400, 300)},
        {twips(0, 0, w, h), QRect(0, 0, w, h)},
        {twips(0, 0, 200, 100), QRect(0, 0, 200, 100)},
        // below the window's smallest size
        {twips(0, 0, 199, 300), fallback},
        {twips(0, 0, 400, 1), fallback},
        {twips(0, 0, -400, 300), fallback},
        // beyond the screen's
        {twips(0, 0, w + 1, 300), fallback},
        {twips(0, 0, 400, h + 1), fallback},
        // the title bar on no screen: above, near the bottom, beside, a sliver
        {twips(100, -1, 400, 300), fallback},
        {twips(100, h - 10, 400, 300), fallback},
        {twips(w + 10, 100, 400, 300), fallback},
        {twips(-10000, -10000, 400, 300), fallback},
        {twips(-399, 100, 400, 300), fallback},
        // beyond a 32-bit number, in pixels and in twips
        {QStringLiteral("frmMain_Left=999999999999\nfrmMain_Top=0\nfrmMain_Width=6000\nfrmMain_Height=4500\n"), fallback},
        {QStringLiteral("frmMain_Left=0\nfrmMain_Top=-99999999999\nfrmMain_Width=6000\nfrmMain_Height=4500\n"), fallback},
        {QStringLiteral("frmMain_Left=99999999999999999999999\nfrmMain_Top=0\nfrmMain_Width=99999999999999999999999\n"
                        "frmMain_Height=-99999999999999999999999\n"),
         fallback},
    };
    for (const auto &c : cases) {
        writeSettings("[Window Settings]\n" + c.placement.toLatin1());
        QWidget mainWindow;
        mainWindow.setMinimumSize(200, 100);
        modMain::GetIniData(&mainWindow);
        EXPECT_EQ(mainWindow.geometry(), c.geometry) << c.placement.toStdString();
    }
    EXPECT_TRUE(prompt->calls().isEmpty()) << "positions are single-precision numbers: no overflow";
}

TEST_F(SettingsFile, AnOverflowIsReportedAndOKGoesOnWithTheNextKey)
{
    writeSettings("[RS232 Settings]\nNodeAdr=40000\nCommPort=2\nBaudrate=99999999999\nPollInterval=50\n");
    gNodeAdr = 9;
    QWidget mainWindow;
    prompt->answerMsgBox(Mb::OK);
    prompt->answerMsgBox(Mb::OK);
    modMain::GetIniData(&mainWindow);
    EXPECT_EQ(gNodeAdr, 9);
    EXPECT_EQ(gCommPort, 2);
    // Not the start-up's 0: the port never opens at a rate no drive has.
    EXPECT_EQ(gBaudrate, 9600);
    EXPECT_EQ(gPollInterval, 50);
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Error (6) in Module GetIniData:\r\nOverflow"));
}

TEST_F(SettingsFile, CancelOnTheReportLeavesTheRestUnread)
{
    writeSettings("[RS232 Settings]\nNodeAdr=-40000\nCommPort=2\n");
    QWidget mainWindow;
    prompt->answerMsgBox(Mb::Cancel);
    modMain::GetIniData(&mainWindow);
    // The one fault of the file is reported once: the start-up's node 0 is
    // not kept, node 1 is used without a second box.
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Error (6) in Module GetIniData:\r\nOverflow"));
    // Not the start-up's 0, a port that never opens.
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gBaudrate, 9600);
    EXPECT_EQ(gNodeAdr, 1);
    // Not the start-up's 0, the polling without a pause.
    EXPECT_EQ(gPollInterval, 200);
}

// A poll interval beyond the 16-bit range is reported, and the program polls
// at the default, which the exit writes back: not the start-up's 0, the
// polling without a pause nobody chose.
TEST_F(SettingsFile, APollIntervalBeyondTheRangeIsReportedOnceAndGivesTheDefault)
{
    for (const char *stored : {"40000", "-40000"}) {
        SCOPED_TRACE(stored);
        writeSettings(QByteArray("[RS232 Settings]\nNodeAdr=1\nBaudrate=9600\nPollInterval=") + stored + "\n");
        gPollInterval = 0;
        prompt->forgetCalls();
        prompt->answerMsgBox(Mb::OK);
        QWidget mainWindow;
        modMain::GetIniData(&mainWindow);
        EXPECT_EQ(gPollInterval, 200);
        ASSERT_EQ(prompt->calls().size(), 1);
        EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Error (6) in Module GetIniData:\r\nOverflow"));
        modMain::PutIniData(&mainWindow, {});
        EXPECT_TRUE(readSettings().contains("PollInterval=200\n")) << readSettings().toStdString();
    }
}

// Only the rates the communication settings offer open the port: a key cut
// short ("9" of "9600"), one no drive has, a negative poll interval (it
// would end the polling) or one that is no number (it would read as 0, the
// polling without a pause) gives the default, in the caption as on the line
// and in the file the exit writes, and the user is told once.
TEST_F(SettingsFile, ABaudRateNotOfferedOrAPollIntervalNegativeOrNoNumberBecomesTheDefaultAndIsToldOnce)
{
    const QString baudTold = QStringLiteral(
        "The settings file gives the baud rate %1, which the program does not offer (2400, 4800, 9600, 19200 or "
        "38400 baud). The program uses 9600 baud; choose the drive's rate under Options > Communication.");
    const QString pollTold =
        QStringLiteral("The settings file gives the poll interval %1 ms, but an interval is never negative. The "
                       "program uses 200 ms.");
    const QString pollNoNumber = QStringLiteral(
        "The settings file gives the poll interval \"%1\", which is no number of milliseconds. The program uses 200 ms.");
    const struct {
        const char *stored;
        int baud;
        int poll;
        QString told;   // empty: nothing
    } cases[] = {
        {"Baudrate=9\nPollInterval=200", 9600, 200, baudTold.arg(9)},
        {"Baudrate=96\nPollInterval=200", 9600, 200, baudTold.arg(96)},
        {"Baudrate=\nPollInterval=200", 9600, 200, baudTold.arg(0)},
        {"Baudrate=0\nPollInterval=200", 9600, 200, baudTold.arg(0)},
        {"Baudrate=-9600\nPollInterval=200", 9600, 200, baudTold.arg(-9600)},
        {"Baudrate=115200\nPollInterval=200", 9600, 200, baudTold.arg(115200)},
        {"Baudrate=1200\nPollInterval=200", 9600, 200, baudTold.arg(1200)},
        {"Baudrate=9600\nPollInterval=-5", 9600, 200, pollTold.arg(-5)},
        {"Baudrate=9600\nPollInterval=-1", 9600, 200, pollTold.arg(-1)},
        {"Baudrate=9600\nPollInterval=", 9600, 200, pollNoNumber.arg(QString())},
        {"Baudrate=9600\nPollInterval=abc", 9600, 200, pollNoNumber.arg(QStringLiteral("abc"))},
        {"Baudrate=9600\nPollInterval=-x5", 9600, 200, pollNoNumber.arg(QStringLiteral("-x5"))},
        {"Baudrate=2400\nPollInterval=0", 2400, 0, QString()},
        {"Baudrate=4800\nPollInterval=1", 4800, 1, QString()},
        {"Baudrate=19200\nPollInterval=200", 19200, 200, QString()},
        {"Baudrate=38400\nPollInterval=32767", 38400, 32767, QString()},
        {"", 9600, 200, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(QByteArray("[RS232 Settings]\nNodeAdr=1\n") + c.stored + "\n");
        gBaudrate = 0;
        gPollInterval = 0;
        prompt->forgetCalls();
        if (!c.told.isEmpty())
            prompt->answerMsgBox(Mb::OK);
        frmMain main;
        modMain::GetIniData(&main);
        EXPECT_EQ(gBaudrate, c.baud);
        EXPECT_EQ(gPollInterval, c.poll);
        main.SetCaption();
        EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral("  -  Node 1, %1 Baud").arg(c.baud)))
            << main.windowTitle().toStdString();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(prompt->calls().isEmpty());
        } else {
            ASSERT_EQ(prompt->calls().size(), 1);
            EXPECT_EQ(prompt->calls()[0].text, c.told);
            EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKOnly | Mb::Exclamation);
        }
        modMain::PutIniData(&main, {});
        EXPECT_TRUE(readSettings().contains(
            QStringLiteral("Baudrate=%1\nPollInterval=%2\n").arg(c.baud).arg(c.poll).toLatin1()))
            << readSettings().toStdString();
    }
}

// Only nodes 1 to 127 exist on the line: the address byte keeps seven bits
// (200 would reach node 72), and 0 is the broadcast every drive carries out
// unanswered. Any other stored node gives node 1, in the caption as on the
// line and in the file the exit writes, and the user is told once.
TEST_F(SettingsFile, ANodeAddressNoDriveCanHaveBecomesNode1AndIsToldOnce)
{
    const struct {
        const char *stored;
        int node;
    } cases[] = {{"0", 1}, {"128", 1}, {"200", 1}, {"1", 1}, {"127", 127}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(QByteArray("[RS232 Settings]\nNodeAdr=") + c.stored + "\n");
        gNodeAdr = 0;
        gBaudrate = 0;
        const bool told = c.node != QByteArray(c.stored).toInt();
        const qsizetype before = prompt->calls().size();
        if (told)
            prompt->answerMsgBox(Mb::OK);
        frmMain main;
        modMain::GetIniData(&main);
        EXPECT_EQ(gNodeAdr, c.node);
        main.SetCaption();
        EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral("  -  Node %1, 9600 Baud").arg(c.node)))
            << main.windowTitle().toStdString();
        ASSERT_EQ(prompt->calls().size(), before + (told ? 1 : 0));
        if (told) {
            EXPECT_EQ(prompt->calls().last().text,
                      QStringLiteral("The settings file gives the node address %1, but a drive answers only at 1 to "
                                     "127. The program uses node 1; choose the drive's node under Options > "
                                     "Communication.")
                          .arg(QLatin1String(c.stored)));
        }
        modMain::PutIniData(&main, {});
        EXPECT_TRUE(readSettings().contains(QStringLiteral("NodeAdr=%1\n").arg(c.node).toLatin1()));
    }
}

// The settings dialog offers COM1 to COM32: a stored port outside them (cut
// short to nothing, no number, negative, beyond the list) gives COM1, which
// the link opens and the exit writes back, and the user is told once.
TEST_F(SettingsFile, ACommPortTheSettingsDoNotOfferBecomesCom1AndIsToldOnce)
{
    const struct {
        const char *stored;
        int port;
        int toldAs;   // -1: nothing is told
    } cases[] = {{"", 1, 0}, {"abc", 1, 0}, {"0", 1, 0}, {"-3", 1, -3}, {"33", 1, 33},
                 {"1", 1, -1}, {"32", 32, -1}, {"4.7", 4, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(QByteArray("[RS232 Settings]\nNodeAdr=1\nCommPort=") + c.stored + "\n");
        gCommPort = 0;
        const qsizetype before = prompt->calls().size();
        if (c.toldAs != -1)
            prompt->answerMsgBox(Mb::OK);
        frmMain main;
        modMain::GetIniData(&main);
        EXPECT_EQ(gCommPort, c.port);
        ASSERT_EQ(prompt->calls().size(), before + (c.toldAs != -1 ? 1 : 0));
        if (c.toldAs != -1) {
            EXPECT_EQ(prompt->calls().last().text,
                      QStringLiteral("The settings file gives the COM port %1, but the ports are 1 to 32. The program "
                                     "uses COM1; choose the drive's port under Options > Communication.")
                          .arg(c.toldAs));
            EXPECT_EQ(prompt->calls().last().buttons, Mb::OKOnly | Mb::Exclamation);
        }
        modMain::PutIniData(&main, {});
        EXPECT_TRUE(readSettings().contains(QStringLiteral("CommPort=%1\n").arg(c.port).toLatin1()));
    }
}

TEST_F(SettingsFile, ExitWritesEveryKeyInOrder)
{
    gNodeAdr = 4;
    gCommPort = 2;
    gBaudrate = 19200;
    gPollInterval = 250;
    gNoWatchWarn = true;
    QWidget mainWindow;
    mainWindow.setGeometry(100, 50, 800, 600);
    mainWindow.show();
    modMain::PutIniData(&mainWindow, {{QStringLiteral("frmDisplay"), 0, 15, 3000, 4500, true},
                                      {QStringLiteral("frmRw"), 2310, 2310, 6000, 3000, false}});
    EXPECT_EQ(readSettings(),
              QByteArray("[General Settings]\nNoWatchWarn=-1\n"
                         "[RS232 Settings]\nNodeAdr=4\nCommPort=2\nBaudrate=19200\nPollInterval=250\n"
                         "[Window Settings]\nfrmMain_Left=1500\nfrmMain_Top=750\nfrmMain_Width=12000\nfrmMain_Height=9000\n"
                         "frmMain_State=0\n"
                         "frmDisplay_Left=0\nfrmDisplay_Top=15\nfrmDisplay_Width=3000\nfrmDisplay_Height=4500\nfrmDisplay_Visible=-1\n"
                         "frmRw_Left=2310\nfrmRw_Top=2310\nfrmRw_Width=6000\nfrmRw_Height=3000\nfrmRw_Visible=0\n"));
    EXPECT_TRUE(prompt->calls().isEmpty());

    // The next start finds the window where it was.
    QWidget next;
    modMain::GetIniData(&next);
    EXPECT_EQ(next.geometry(), QRect(100, 50, 800, 600));
    EXPECT_EQ(gNodeAdr, 4);
    EXPECT_TRUE(gNoWatchWarn);
}

TEST_F(SettingsFile, AMaximizedWindowStoresItsNormalRectangleAndReopensMaximized)
{
    gNodeAdr = 1;
    gCommPort = 1;
    gBaudrate = 9600;
    QWidget mainWindow;
    mainWindow.setGeometry(100, 50, 400, 300);
    mainWindow.show();
    mainWindow.showMaximized();
    ASSERT_TRUE(mainWindow.isMaximized());
    modMain::PutIniData(&mainWindow, {});
    QWidget next;
    modMain::GetIniData(&next);
    EXPECT_EQ(gMainWindowState, 2);
    EXPECT_EQ(next.geometry(), QRect(100, 50, 400, 300));
}

// The user's settings are lost when the file cannot be written: the first
// failure is told once, and the file (or what stands in its place) is kept.
TEST_F(SettingsFile, ARefusedSettingsFileIsReportedOnceAndKept)
{
    const QString folder = QFileInfo(settingsFile()).absolutePath();
    const struct {
        const char *what;
        std::function<void()> refuse;
        std::function<void()> allow;
    } cases[] = {
        {"a read-only file",
         [] {
             writeSettings("[RS232 Settings]\nNodeAdr=3\n");
             QFile::setPermissions(settingsFile(), QFile::ReadOwner);
         },
         [] { QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner); }},
        {"a folder in the file's place", [] { QDir().mkpath(settingsFile()); },
         [] { QDir(settingsFile()).removeRecursively(); }},
        {"a read-only folder",
         [&] {
             writeSettings("[RS232 Settings]\nNodeAdr=3\n");
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
         },
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The super-user writes into a read-only folder.
        if (geteuid() == 0 && QByteArray(c.what) == "a read-only folder")
            continue;
        c.refuse();
        const QByteArray before = readSettings();
        gNodeAdr = 8;
        QWidget mainWindow;
        const qsizetype base = prompt->calls().size();
        prompt->answerMsgBox(Mb::OK);
        modMain::PutIniData(&mainWindow, {{QStringLiteral("frmDisplay"), 0, 0, 0, 0, false}});
        // When the session ends the program, no one is asked.
        modMain::PutIniData(&mainWindow, {}, false);
        const QByteArray after = readSettings();
        c.allow();
        ASSERT_EQ(prompt->calls().size(), base + 1);
        EXPECT_TRUE(prompt->calls()[base].text.startsWith(QStringLiteral("Error (")))
            << prompt->calls()[base].text.toStdString();
        EXPECT_TRUE(prompt->calls()[base].text.contains(QStringLiteral(") in Module PutIniData:\r\n") + folder))
            << prompt->calls()[base].text.toStdString();
        EXPECT_EQ(after, before);
        QFile::remove(settingsFile());
    }
}

TEST_F(SettingsFile, AFullDiskAtExitIsReportedOnceAndKeepsTheFileAsItWas)
{
    const QByteArray before = "[RS232 Settings]\nNodeAdr=3\nCommPort=1\nBaudrate=9600\nPollInterval=200\n";
    writeSettings(before);
    gNodeAdr = 8;
    QWidget mainWindow;
    const int result = runWithFileSizeLimit(16, [&] {
        prompt->answerMsgBox(Mb::OK);
        modMain::PutIniData(&mainWindow, {{QStringLiteral("frmDisplay"), 0, 0, 0, 0, false}});
        const QList<ScriptedPrompt::Call> calls = prompt->calls();
        if (calls.size() != 1)
            return 10 + static_cast<int>(calls.size());
        return calls[0].text.startsWith(QStringLiteral("Error (57) in Module PutIniData:\r\n") + settingsFile()) ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "1: another report; 1n: n reports";
    EXPECT_TRUE(readSettings() == before);
}

// The session ends the program (SIGTERM) while it starts: until the start-up
// has read the settings, the program holds only their defaults, which must
// not replace the user's. Once started, the same end writes them.
TEST_F(SettingsFile, ASessionEndDuringTheStartUpLeavesTheSettingsAsTheyWere)
{
    const QByteArray users = "[RS232 Settings]\nNodeAdr=7\nCommPort=3\n[Window Settings]\nfrmMain_Width=6000\n";
    for (const bool starting : {true, false}) {
        SCOPED_TRACE(starting ? "starting" : "started");
        resetProgramState();
        gIniFile = QStringLiteral("Corvane.ini");
        writeSettings(users);
        gStarting = starting;
        modMain::SessionEnd();
        EXPECT_TRUE(gTerminating);
        EXPECT_EQ(readSettings() == users, starting) << readSettings().toStdString();
    }
    EXPECT_TRUE(prompt->calls().isEmpty());
}

// The session ends (a logout's SIGTERM) while the start tells of a value of
// the settings file: the keys after it still give their defaults, but
// nobody is asked any more, which would hold up the end; standard error
// takes what is told.
TEST_F(SettingsFile, ASessionEndAtABoxOfTheStartAsksNothingMore)
{
    writeSettings("[RS232 Settings]\nNodeAdr=0\nCommPort=40\nBaudrate=9\nPollInterval=-5\n"
                  "[Window Settings]\nfrmMain_State=99999\n");
    gStarting = true;
    prompt->answerMsgBox(Mb::OK, [] { modMain::SessionEnd(); });
    QWidget mainWindow;
    modMain::GetIniData(&mainWindow);
    EXPECT_TRUE(gTerminating);
    EXPECT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(gNodeAdr, 1);
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gBaudrate, 9600);
    EXPECT_EQ(gPollInterval, 200);
    EXPECT_EQ(gMainWindowState, 0);
    // The end left every event loop; the test's own go on once a main loop
    // has run and ended.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(clsWindowPlacement, AppliesAndReadsThePlacement)
{
    QWidget window;
    clsWindowPlacement p;
    EXPECT_EQ(p.ShowCmd(), -1);
    EXPECT_TRUE(p.Visible());
    EXPECT_TRUE(p.Enabled());
    p.setLeft(1500);
    p.setTop(1507);   // 100.47 pixels: rounded
    p.setWidth(6000);
    p.setHeight(4500);
    p.setEnabled(false);
    EXPECT_TRUE(p.SetWinPlacement(&window));
    EXPECT_EQ(window.geometry(), QRect(100, 100, 400, 300));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isEnabled());

    clsWindowPlacement read;
    EXPECT_TRUE(read.GetWinPlacement(&window));
    EXPECT_EQ(read.Left(), 1500);
    EXPECT_EQ(read.Top(), 1500);
    EXPECT_EQ(read.Width(), 6000);
    EXPECT_EQ(read.Height(), 4500);
    EXPECT_EQ(read.WindowState(), 0);
    EXPECT_TRUE(read.Visible());
    EXPECT_FALSE(read.Enabled());

    p.setShowCmd(0);   // an explicit show command wins over state and visibility
    p.SetWinPlacement(&window);
    EXPECT_FALSE(window.isVisible());

    EXPECT_FALSE(read.GetWinPlacement(nullptr));
    EXPECT_FALSE(read.Visible());
    EXPECT_FALSE(p.SetWinPlacement(nullptr));
}

} // namespace
