// Parameter files into and out of the virtual drive: the round trip, the
// passes of a download, refused and never-written parameters, a download
// the user's Stop ends (told as ending it only where it left a value
// unwritten), the maintenance range in maintenance mode, a second download
// asked for while one runs, Save As and Print asked while an upload waits,
// and the passes ended by their own abort flag at the current record.
#include "ParamFileRig.h"

#include "comm/clsPollObj.h"
#include "comm/Caller.h"
#include "comm/clsRS232.h"
#include "comm/modCANobjects.h"
#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "params/windows/modPrint.h"
#include "resources/P997Values.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "shell/MainCommands.h"
#include "support/DriveLink.h"
#include "support/DriveSession.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"
#include "support/UserStop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

DriveSession::Options sessionOptions()
{
    DriveSession::Options options;
    options.drive.descFile = QCoreApplication::applicationDirPath() + QStringLiteral("/QLPar012.ini");
    options.drive.baud = 38400;
    // The program holds the values the drive starts with.
    options.loadSet = 12;
    return options;
}

// The user's action, given once while the program waits for the drive: the
// first time a request that fits has gone out since from (looked at every
// 5 ms until stopped).
class OnceSent {
public:
    OnceSent(VirtualDrive &drive, qsizetype from, const std::function<bool(const DriveLink::Request &)> &fits,
             const std::function<void()> &action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, &drive, from, fits, action] {
            if (m_given)
                return;
            const QList<DriveLink::Request> sent = DriveLink::requests(drive.logText().mid(from));
            if (std::none_of(sent.begin(), sent.end(), fits))
                return;
            // Set first: the action may wait for the drive itself.
            m_given = true;
            action();
        });
        m_timer.start(5);
    }
    void stop() { m_timer.stop(); }
    bool given() const { return m_given; }

private:
    QTimer m_timer;
    bool m_given = false;
};

bool IsWriteOf(const DriveLink::Request &r, int object) { return r.object == object && !r.data.isEmpty(); }

class ParamFilesDrive : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(session.start()) << session.errorString().toStdString();
    }

    void TearDown() override { session.stop(); }

    // Loads file, answering the download question and the further messages
    // expected with OK; the texts of those further messages.
    QStringList load(const QString &file, int furtherMessages = 0)
    {
        ScriptedPromptInstaller prompt;
        for (int i = 0; i <= furtherMessages; ++i)
            prompt->answerMsgBox(Mb::OK);
        modFile::LoadFromTextFile(file);
        QStringList texts;
        for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox))
            texts << call.text;
        EXPECT_EQ(texts.value(0), QStringLiteral("Parameter Values will get downloaded now!"));
        // Its OK overwrites the drive: Enter answers Cancel.
        EXPECT_EQ(prompt->calls().value(0).buttons, Mb::OKCancel | Mb::DefaultButton2);
        return texts.mid(1);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    DriveSession session{sessionOptions()};
    VirtualDrive &drive = session.drive();
};

TEST_F(ParamFilesDrive, ASavedSetComesBackIntoTheDriveUnchanged)
{
    // The values the program holds: the drive's own, except three.
    gParamSet->Param(0x2000 + 1)->setIValue(1234);
    gParamSet->Param(0x2000 + 12)->setIValue(-4321);
    gParamSet->Param(0x2000 + 103)->setIValue(77);
    {
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::No);   // no upload first
        modFile::WriteTextFile(path(QStringLiteral("set.txt")));
    }
    ParamCollection saved;
    {
        ScriptedPromptInstaller prompt;
        ASSERT_TRUE(modFile::ReadTextFile(saved, path(QStringLiteral("set.txt"))));
    }
    int maintenance = 0;
    for (int i = 0; i < gParamSet->colParams().count(); ++i) {
        const int n = gParamSet->colParams().at(i)->iParNum();
        maintenance += n >= 300 && n <= 399;
        EXPECT_EQ(saved.contains(QString::number(0x2000 + n)), n < 300 || n > 399) << "P" << n;
    }
    ASSERT_GT(maintenance, 0);

    EXPECT_EQ(load(path(QStringLiteral("set.txt"))), QStringList());
    int compared = 0;
    for (int i = 0; i < saved.count(); ++i) {
        const clsParamTag &rec = *saved.at(i);
        if (!gParamSet->Param(rec.iObjIdx())->IsEditAbleParam(true) || rec.iParNum() == 200 || rec.iParNum() == 201)
            continue;
        EXPECT_EQ(drive.signedParameter(rec.iParNum()), rec.iValue()) << "P" << rec.iParNum();
        ++compared;
    }
    EXPECT_GT(compared, 50);
    EXPECT_EQ(drive.signedParameter(1), 1234);
    EXPECT_EQ(drive.signedParameter(12), -4321);
    EXPECT_EQ(drive.signedParameter(103), 77);
    // The download's special state is over.
    EXPECT_EQ(gRS232->objTLComm().MaxRetry(), 3);
    EXPECT_FALSE(gAbort);
}

TEST_F(ParamFilesDrive, RefusedParametersAreListedOnceAndRegistersNeverWritten)
{
    writeBytes(path(QStringLiteral("mixed.txt")),
               "3\t500\tPeak current beyond the drive's limit\r\n"
               "5\t2000\tMaximum Speed\r\n"
               "29\t100\tActual speed, read-only\r\n"
               "1200\t1\tunknown to set and drive\r\n"
               "304\t55\tmaintenance range, skipped\r\n"
               "997\t19796\tmaintenance access\r\n"
               "998\t3\tanother parameter set\r\n"
               "999\t-1\tchanged-parameter register\r\n"
               "103\t-30000\tRated current below its minimum\r\n");
    const int p304 = drive.signedParameter(304);
    const QStringList messages = load(path(QStringLiteral("mixed.txt")), 1);
    EXPECT_EQ(messages, QStringList(QStringLiteral("Failed to set P3, P103")));
    EXPECT_EQ(drive.signedParameter(5), 2000);
    EXPECT_EQ(drive.signedParameter(304), p304);
    EXPECT_EQ(drive.signedParameter(997), P997Values::Off);
    EXPECT_EQ(drive.signedParameter(998), 12);
    EXPECT_FALSE(gMaintMode);
    // Each refused record was tried once per pass: two passes.
    const QList<DriveLink::Request> made = DriveLink::requestsWithoutResends(drive.logText());
    for (const int refused : {3, 103}) {
        const auto written = [refused](const DriveLink::Request &r) { return r.object == 0x2000 + refused && !r.data.isEmpty(); };
        EXPECT_EQ(std::count_if(made.begin(), made.end(), written), 2) << "P" << refused;
    }
}

// In maintenance mode the download asks whether to write the maintenance
// parameters as well; its Yes overwrites them in the drive, so Enter answers
// No, and No writes the others only.
TEST_F(ParamFilesDrive, InMaintenanceModeTheMaintenanceRangeIsWrittenOnlyOnYes)
{
    writeBytes(path(QStringLiteral("maint.txt")), "304\t55\tmaintenance value\r\n5\t2000\tMaximum Speed\r\n");
    const int p304 = drive.signedParameter(304);
    ASSERT_NE(p304, 55);
    gMaintMode = true;
    {
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::OK);
        prompt->answerMsgBox(Mb::No);
        modFile::LoadFromTextFile(path(QStringLiteral("maint.txt")));
        const QList<ScriptedPrompt::Call> calls = prompt->calls(ScriptedPrompt::Kind::MsgBox);
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[1].text, QStringLiteral("Write maintenance parameters as well?"));
        EXPECT_EQ(calls[1].buttons, Mb::YesNo | Mb::DefaultButton2);
    }
    gMaintMode = false;
    EXPECT_EQ(drive.signedParameter(304), p304);
    EXPECT_EQ(drive.signedParameter(5), 2000);
}

// The drive takes P5 but every answer to its writes is lost: the set follows
// what the drive holds, and as that is the value written, the download
// reports no failure.
TEST_F(ParamFilesDrive, AWriteWhoseAnswersAreLostIsReadBackIntoTheSet)
{
    writeBytes(path(QStringLiteral("lost.txt")), "5\t2000\tMaximum Speed\r\n");
    ASSERT_NE(gParamSet->Param(0x2005)->iValue(), 2000);
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x2005 blk=0x02")).startsWith(QStringLiteral("ok ")));
    EXPECT_EQ(load(path(QStringLiteral("lost.txt"))), QStringList());
    EXPECT_EQ(drive.signedParameter(5), 2000);
    EXPECT_EQ(gParamSet->Param(0x2005)->iValue(), 2000);
    EXPECT_TRUE(gParamSet->Param(0x2005)->fValueRead());
}

// Every answer to the writes of P5 is lost, the drive takes them: until the
// passes end and the drive is asked, the program does not know which P5 it
// holds. A file saved meanwhile (File > Save As, no upload first) leaves P5
// out; the read-back then brings what the drive took.
TEST_F(ParamFilesDrive, AValueAPassLeftInDoubtIsNotSavedBeforeItIsReadBack)
{
    writeBytes(path(QStringLiteral("two.txt")), "5\t2000\tMaximum Speed\r\n12\t-5\tText\r\n");
    ASSERT_TRUE(gParamSet->Param(0x2005)->fValueRead());
    ASSERT_NE(gParamSet->Param(0x2005)->iValue(), 2000);
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x2005 blk=0x02")).startsWith(QStringLiteral("ok ")));
    const QString during = path(QStringLiteral("during.txt"));
    OnceSent save(drive, drive.mark(), [](const DriveLink::Request &r) { return IsWriteOf(r, 0x200C); },
                  [&] { modFile::WriteTextFile(during); });
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);   // the download's go-ahead
    prompt->answerMsgBox(Mb::No);   // no upload before saving
    prompt->answerFurtherMsgBoxes(Mb::OK);
    modFile::LoadFromTextFile(path(QStringLiteral("two.txt")));
    save.stop();
    ASSERT_TRUE(save.given());

    const QList<QByteArray> lines = readBytes(during).split('\n');
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const QByteArray &line) { return line.startsWith("5\t"); }));
    EXPECT_TRUE(lines.contains("; Not read from the drive, so not in this file: P5\r"));
    EXPECT_EQ(drive.signedParameter(5), 2000);
    EXPECT_TRUE(gParamSet->Param(0x2005)->fValueRead());
    EXPECT_EQ(gParamSet->Param(0x2005)->iValue(), 2000);
}

// Communication stopped and the download's "Continue anyway?" answered Yes
// (and its question to stop the drive, which the program no longer knows to
// be OFF, OK): no write leaves the program, so P1 and P12 keep the values
// last read from the drive, and a file saved afterwards holds them.
TEST_F(ParamFilesDrive, ADownloadThatNeverReachedTheDriveKeepsTheValuesRead)
{
    writeBytes(path(QStringLiteral("two.txt")), "1\t700\tAcceleration\r\n12\t-5\tText\r\n");
    const int16_t p1 = gParamSet->Param(0x2000 + 1)->iValue();
    const int16_t p12 = gParamSet->Param(0x2000 + 12)->iValue();
    gRS232->RunComm(false);
    {
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerMsgBox(Mb::OK);
        prompt->answerMsgBox(Mb::OK);
        modFile::LoadFromTextFile(path(QStringLiteral("two.txt")));
        ASSERT_EQ(prompt->calls().size(), 3);
        EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Communication is not running.\r\nContinue anyway?"));
        // Its Yes writes the file into a drive that may answer again: Enter answers No.
        EXPECT_EQ(prompt->calls()[0].buttons, Mb::YesNo | Mb::DefaultButton2);
        EXPECT_EQ(prompt->calls()[1].text,
                  QStringLiteral("Some Parameters can only be written in OFF state.\r\nPlease STOP the drive!"));
        EXPECT_EQ(prompt->calls()[1].buttons, Mb::OKCancel | Mb::DefaultButton2);
        EXPECT_EQ(prompt->calls()[2].text, QStringLiteral("Failed to set P1, P12"));
    }
    {
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(Mb::Yes);   // not online: save all the same
        modFile::WriteTextFile(path(QStringLiteral("saved.txt")));
    }
    EXPECT_FALSE(readBytes(path(QStringLiteral("saved.txt"))).contains("Not read from the drive"));
    ParamCollection saved;
    {
        ScriptedPromptInstaller prompt;
        ASSERT_TRUE(modFile::ReadTextFile(saved, path(QStringLiteral("saved.txt"))));
    }
    ASSERT_NE(saved.find(QString::number(0x2000 + 1)), nullptr);
    ASSERT_NE(saved.find(QString::number(0x2000 + 12)), nullptr);
    EXPECT_EQ(saved.item(QString::number(0x2000 + 1))->iValue(), p1);
    EXPECT_EQ(saved.item(QString::number(0x2000 + 12))->iValue(), p12);
}

// The user's Stop comes while the write of P5 waits for its answer, which
// is lost: nothing asked before the Stop is written after it, so the
// download ends there and says so, its next pass does not write P5 again,
// and the set holds what the drive took for P5.
TEST_F(ParamFilesDrive, AStopEndsTheDownloadAndNothingOfItIsWrittenAfterTheStop)
{
    writeBytes(path(QStringLiteral("three.txt")),
               "1\t700\tAcceleration\r\n5\t2000\tMaximum Speed\r\n12\t-5\tText\r\n");
    // The drive takes a controlword in remote mode only.
    session.given(22, 3);
    const int p12 = drive.signedParameter(12);
    ASSERT_NE(p12, -5);
    ASSERT_NE(gParamSet->Param(0x2005)->iValue(), 2000);
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x2005.0 data=D007 count=1"))
                    .startsWith(QStringLiteral("ok ")));
    // An answer time-out long enough for the Stop to come while P5's write
    // surely waits.
    gRS232->objTLComm().setTimeOutInterval(1000);
    const qsizetype from = drive.mark();
    const auto isWriteOfP5 = [](const DriveLink::Request &r) { return IsWriteOf(r, 0x2005); };
    OnceSent userStop(drive, from, isWriteOfP5, [] {
        modCANobjects::UserCommand(modCANobjects::Command::Stop, [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
    });

    const QStringList messages = load(path(QStringLiteral("three.txt")), 1);

    userStop.stop();
    ASSERT_TRUE(userStop.given());
    // What it left unwritten is named before the command that ended it.
    EXPECT_EQ(messages.join(QStringLiteral(" | ")).toStdString(),
              "Failed to set P12\r\nThe writing ended at your command: not every value was written.");
    const QList<DriveLink::Request> sent = DriveLink::requests(drive.logText().mid(from));
    const auto stop = std::find_if(sent.begin(), sent.end(), [](const DriveLink::Request &r) {
        return r.object == 0x6040 && r.data == QStringLiteral("07 00");
    });
    ASSERT_NE(stop, sent.end());
    // The Stop was the next telegram after P5's write: it came while that write waited.
    ASSERT_TRUE(stop != sent.begin() && isWriteOfP5(*(stop - 1)));
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), isWriteOfP5), 1);
    QStringList writtenAfter;
    QStringList readAfter;
    for (auto r = stop; r != sent.end(); ++r) {
        if (r->object < 0x2000 || r->object > 0x23FF)
            continue;
        (r->data.isEmpty() ? readAfter : writtenAfter) << QStringLiteral("P%1").arg(r->object - 0x2000);
    }
    EXPECT_TRUE(writtenAfter.isEmpty()) << writtenAfter.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(readAfter.contains(QStringLiteral("P5"))) << "P5 is not read back";
    EXPECT_EQ(drive.signedParameter(1), 700);
    EXPECT_EQ(drive.signedParameter(5), 2000);
    EXPECT_EQ(drive.signedParameter(12), p12);
    EXPECT_EQ(gParamSet->Param(0x2005)->iValue(), 2000);
    EXPECT_TRUE(gParamSet->Param(0x2005)->fValueRead());
}

// Some parameters may be written only while the drive is OFF: after the
// user's go-ahead the program looks at the drive's state, letting events
// run. A Stop given then ends the download before its first write, and
// names what it left unwritten; Actions > Cancel ends it without a word.
TEST_F(ParamFilesDrive, ACommandOrCancelAfterTheGoAheadEndsTheDownloadUnwritten)
{
    writeBytes(path(QStringLiteral("two.txt")), "1\t700\tAcceleration\r\n12\t-5\tText\r\n");
    session.given(22, 3);
    const struct {
        const char *name;
        std::function<void()> given;
        QStringList told;
    } rows[] = {
        {"stop", GiveUserStop,
         {QStringLiteral("Failed to set P1, P12\r\nThe writing ended at your command: not every value was written.")}},
        {"cancel", [] { MainCommands::mnuACancel_Click(); }, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const int p1 = drive.signedParameter(1);
        const int p12 = drive.signedParameter(12);
        ScriptedPromptInstaller prompt;
        prompt->answerFurtherMsgBoxes(Mb::OK);
        // Given once the go-ahead was asked.
        bool given = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (given || prompt->calls().isEmpty())
                return;
            given = true;
            row.given();
        });
        user.start(1);
        const qsizetype from = drive.mark();
        modFile::LoadFromTextFile(path(QStringLiteral("two.txt")));
        user.stop();
        ASSERT_TRUE(given);
        EXPECT_TRUE(DriveLink::parameterTraffic(DriveLink::requests(drive.logText().mid(from)), false).isEmpty())
            << DriveLink::parameterTraffic(DriveLink::requests(drive.logText().mid(from)), false).join(", ").toStdString();
        EXPECT_EQ(drive.signedParameter(1), p1);
        EXPECT_EQ(drive.signedParameter(12), p12);
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox))
            told << call.text;
        EXPECT_EQ(told.mid(1), row.told);
    }
}

// The download's passes look at their own Cancel too, not only the link's
// taking back of their calls: the abort flag raised while P1's write waits
// for its lost answer ends them there. P12 is not written, P1 is not read
// back and shows not read (the drive may hold 700), and nothing is told.
TEST_F(ParamFilesDrive, TheAbortFlagEndsTheDownloadAtTheCurrentRecord)
{
    writeBytes(path(QStringLiteral("two.txt")), "1\t700\tAcceleration\r\n12\t-5\tText\r\n");
    const int p12 = drive.signedParameter(12);
    ASSERT_NE(p12, -5);
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x2001.0 blk=0x02 count=1")).startsWith(QStringLiteral("ok ")));
    gRS232->objTLComm().setTimeOutInterval(1000);
    const qsizetype from = drive.mark();
    OnceSent abortFlag(drive, from, [](const DriveLink::Request &r) { return r.object == 0x2001; }, [] { gAbort = true; });
    const QStringList messages = load(path(QStringLiteral("two.txt")));
    abortFlag.stop();
    ASSERT_TRUE(abortFlag.given());
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(DriveLink::parameterTraffic(DriveLink::requests(drive.logText().mid(from)), false).join(QStringLiteral(", ")).toStdString(),
              "P1 := 700");
    EXPECT_EQ(drive.signedParameter(12), p12);
    EXPECT_FALSE(gParamSet->Param(0x2001)->fValueRead());
}

// A second download asked for while the first waits for the drive is
// refused with a beep: it would write beneath the first one and switch the
// polling and the resends back on under it.
TEST_F(ParamFilesDrive, ASecondDownloadWhileOneWaitsIsRefusedWithABeep)
{
    writeBytes(path(QStringLiteral("two.txt")), "1\t700\tAcceleration\r\n12\t-5\tText\r\n");
    ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x2001.0 count=1")).startsWith(QStringLiteral("ok ")));
    // Long enough for the second download to be asked for while P1's write surely waits.
    gRS232->objTLComm().setTimeOutInterval(1000);
    OnceSent second(drive, drive.mark(), [](const DriveLink::Request &r) { return r.object == 0x2001; },
                    [this] { modFile::LoadFromTextFile(path(QStringLiteral("two.txt"))); });
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    modFile::LoadFromTextFile(path(QStringLiteral("two.txt")));
    second.stop();
    ASSERT_TRUE(second.given());
    EXPECT_EQ(prompt->beeps(), 1);
    EXPECT_EQ(prompt->calls(ScriptedPrompt::Kind::MsgBox).size(), 1);
    EXPECT_EQ(drive.signedParameter(1), 700);
    EXPECT_EQ(drive.signedParameter(12), -5);
}

// The same Stop while the write of P5 = 2000 waits, whose answer is lost
// (the drive takes it): what the download tells of the writing the Stop
// ended comes once the Stop has returned, and only where it left a value
// unwritten. Refused (the drive takes a controlword in remote mode only),
// the Stop is told as soon as the drive refused it, while the download it
// ended still waits beneath it; then a record the drive refused before it,
// and those it left unwritten. Given at the file's last write, it left
// nothing unwritten, and the user is told nothing of the kind.
TEST_F(ParamFilesDrive, WhatTheStopEndedIsToldAfterIt)
{
    const struct {
        const char *name;
        QByteArray lines;
        bool remoteMode;
        QStringList told;
        qsizetype toldInTheStop;   // the download question included
    } rows[] = {
        {"refused, P12 still to write", "3\t100\tMaximum Current\r\n5\t2000\tMaximum Speed\r\n12\t-5\tText\r\n", false,
         {QStringLiteral("Failed to write Object 6040h to 0007h"),
          QStringLiteral("Failed to set P3, P12\r\nThe writing ended at your command: not every value was written.")},
         2},
        {"taken, at the last write", "1\t700\tAcceleration\r\n5\t2000\tMaximum Speed\r\n", true, {}, 1},
    };
    gRS232->objTLComm().setTimeOutInterval(1000);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(path(QStringLiteral("stopped.txt")), row.lines);
        if (row.remoteMode)
            session.given(22, 3);
        ASSERT_TRUE(drive.command(QStringLiteral("fault add abort obj=0x2003.0 code=0x06090030")).startsWith(QStringLiteral("ok ")));
        ASSERT_TRUE(drive.command(QStringLiteral("fault add drop obj=0x2005.0 data=D007 count=1"))
                        .startsWith(QStringLiteral("ok ")));
        ScriptedPromptInstaller prompt;
        prompt->answerFurtherMsgBoxes(Mb::OK);
        qsizetype toldInTheStop = 0;
        OnceSent userStop(drive, drive.mark(), [](const DriveLink::Request &r) { return IsWriteOf(r, 0x2005); }, [&] {
            GiveUserStop();
            toldInTheStop = prompt->calls(ScriptedPrompt::Kind::MsgBox).size();
        });
        modFile::LoadFromTextFile(path(QStringLiteral("stopped.txt")));
        userStop.stop();
        drive.commandOk(QStringLiteral("fault clear all"));
        ASSERT_TRUE(userStop.given());
        EXPECT_EQ(drive.signedParameter(5), 2000);
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls(ScriptedPrompt::Kind::MsgBox))
            told << call.text;
        EXPECT_EQ(told.mid(1).join(QStringLiteral(" | ")).toStdString(), row.told.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(toldInTheStop, row.toldInTheStop);
    }
}

// File > Save As's and Print's "read every value first?" answered Yes while
// an upload waits for the drive is told that communication is pending and
// saves or prints nothing: the upload it began had every read refused by
// the link, told the parameter set number as unreadable, and took values
// the upload under way reads for values lost. The same for a download's
// go-ahead: the link refused every write, told as the drive failing to set
// them all, and the download switched polling on beneath the upload.
TEST_F(ParamFilesDrive, SaveAsPrintOrLoadAskedWhileAnUploadWaitsIsToldThatCommunicationIsPending)
{
    const QString saved = path(QStringLiteral("saved.txt"));
    const QString printed = path(QStringLiteral("list.pdf"));
    const QString loaded = path(QStringLiteral("two.txt"));
    writeBytes(loaded, "1\t700\tAcceleration\r\n12\t-5\tText\r\n");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    const struct {
        const char *name;
        QString question;
        int goAhead;
        // What the command would have made; the download makes no file.
        QString file;
        std::function<void()> ask;
    } commands[] = {
        {"File > Save As", QStringLiteral("Upload Parameter Values before writing to file?"), Mb::Yes, saved,
         [&saved] { modFile::WriteTextFile(saved); }},
        {"File > Print", QStringLiteral("Read all parameters from Kestel before printing?"), Mb::Yes, printed,
         [&printer] { modPrint::DoPrinting(printer); }},
        {"File > Load File", QStringLiteral("Parameter Values will get downloaded now!"), Mb::OK, QString(),
         [&loaded] { modFile::LoadFromTextFile(loaded); }},
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        ScriptedPromptInstaller prompt;
        prompt->answerMsgBox(command.goAhead);
        prompt->answerMsgBox(Mb::OK);
        bool asked = false;
        // Runs inside the wait for the upload's first answer.
        QTimer::singleShot(0, [&] {
            asked = gRS232->CommPending();
            command.ask();
        });

        EXPECT_TRUE(gParamSet->UpLoad());

        ASSERT_TRUE(asked);
        QStringList told;
        for (const ScriptedPrompt::Call &call : prompt->calls())
            told << call.text;
        EXPECT_EQ(told.join(QStringLiteral(" | ")).toStdString(),
                  (command.question + QStringLiteral(" | Communication pending.\r\nPlease stop communication first!")).toStdString());
        EXPECT_FALSE(!command.file.isEmpty() && QFile::exists(command.file));
        // The upload under way read every value, and the drive holds them.
        QStringList notAsTheDrive;
        gParamSet->colParams().forEach([&](const std::shared_ptr<clsParamTag> &param) {
            if (!param->fValueRead() || param->iValue() != drive.signedParameter(param->iParNum()))
                notAsTheDrive << QString::number(param->iParNum());
        });
        EXPECT_EQ(notAsTheDrive.join(QStringLiteral(", ")).toStdString(), "");
    }
}

TEST_F(ParamFilesDrive, DecliningTheDownloadWritesNothing)
{
    writeBytes(path(QStringLiteral("one.txt")), "5\t2000\tMaximum Speed\r\n");
    const int before = drive.signedParameter(5);
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::Cancel);
    modFile::LoadFromTextFile(path(QStringLiteral("one.txt")));
    EXPECT_EQ(drive.signedParameter(5), before);
}

} // namespace
