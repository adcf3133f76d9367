// Parameter text files without a drive: the line rules, malformed files,
// saving, and the motor-file menus from a folder tree.
#include "ParamFileRig.h"

#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Prompt texts join their lines with CR LF, so every expected message below is built with this.
const QString CrLf = QStringLiteral("\r\n");

// Each test gets fresh globals, the English texts, a new parameter set and its own temporary
// folder; all prompts are answered from a script that also records them.
class ParamFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        resetGlobals();
        useLanguage(1);
        // The global set is recreated for every test and dropped in TearDown, so parameters added
        // by one test never reach the next.
        gParamSet = std::make_unique<clsParamSet>();
        // Every path() lands in this folder, so a failed folder stops the test before any file is
        // written.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { gParamSet.reset(); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Reads bytes as a parameter file; the records by number as "n=value:name".
    QStringList read(const QByteArray &bytes, bool expectOk = true)
    {
        // Every call overwrites the same in.txt and reads it into a new collection, so a second
        // read in one test starts with no records.
        writeBytes(path(QStringLiteral("in.txt")), bytes);
        ParamCollection col;
        EXPECT_EQ(modFile::ReadTextFile(col, path(QStringLiteral("in.txt"))), expectOk);
        QStringList out;
        for (int i = 0; i < col.count(); ++i) {
            const clsParamTag &rec = *col.at(i);
            // Each record's object index is its parameter number plus 0x2000, and its key is that
            // index in decimal; for example, parameter 12 is stored as 8204 under the key "8204".
            EXPECT_EQ(rec.iObjIdx(), rec.iParNum() + 0x2000);
            EXPECT_EQ(col.keys().at(i), QString::number(rec.iObjIdx()));
            out << QStringLiteral("%1=%2:%3").arg(rec.iParNum()).arg(rec.iValue()).arg(rec.sName());
        }
        return out;
    }

    QTemporaryDir dir;
    // Answers are queued in the order the prompts will come and are used up one per prompt; the
    // recorded calls pile up for the whole test.
    ScriptedPromptInstaller prompt;
};

TEST_F(ParamFiles, LinesAreParsedCutAndSkippedByTheCommentRules)
{
    const QByteArray bytes = QByteArray("; Parameter list, created today\r\n\r\n; Number Value Description\r\n\r\n")
        + "12\t-5\tText; comment\r\n"
        + "\t13\t7\tlooks like a parameter but starts with a TAB\r\n"
        + "/* 14\t1\tslash-star comment\r\n"
        + "   15\t+20\tTwo\tTABs kept   \r\n"
        + "16\t32767\tMotorstr\xE4me \xB5m\n"      // Windows-1252, a lone LF
        + "17\t-32768\tLone CR\r"
        + "18\t1\tlast line without an end";
    // 32767 and -32768 are the ends of the 16-bit value range and are both accepted.
    EXPECT_EQ(read(bytes), QStringList({QStringLiteral("12=-5:Text"), QStringLiteral("15=20:Two\tTABs kept"),
                                        QStringLiteral("16=32767:Motorstr\u00E4me \u00B5m"),
                                        QStringLiteral("17=-32768:Lone CR"),
                                        QStringLiteral("18=1:last line without an end")}));
    // None of these lines is an error, so nothing is asked.
    EXPECT_TRUE(prompt->calls().isEmpty());
}

TEST_F(ParamFiles, AFileOfCommentsGivesNoRecords)
{
    // A line of spaces counts as empty, and a file with no records still reads successfully.
    EXPECT_TRUE(read("; only\r\n\r\n   \r\n\tcomment\r\n").isEmpty());
}

TEST_F(ParamFiles, ALineWithoutTwoTabsIsAskedAbout)
{
    // OK skips the line (a trailing comment is cut before the TABs are
    // looked for); Cancel stops the read with the error report.
    prompt->answerMsgBox(Mb::OK);
    // "12 ;old" is cut to "12 ", which has no TAB left, so the line is asked about and shown
    // trimmed as "12".
    EXPECT_EQ(read("12 ;old\t5\tx\r\n13\t4\tB\r\n"), QStringList(QStringLiteral("13=4:B")));
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Error reading line") + CrLf + QStringLiteral("12"));
    // Only the low four bits are compared, which hold the button set; the icon and default-button
    // bits are ignored.
    EXPECT_EQ(prompt->calls()[0].buttons & 0x0F, Mb::OKCancel);

    // Two answers for one read: Cancel for the bad line, then OK for the error report that
    // follows.
    prompt->answerMsgBox(Mb::Cancel);
    prompt->answerMsgBox(Mb::OK);
    // Record 13 was read before the cancel, yet the result is empty, so a cancelled read leaves no
    // records.
    EXPECT_TRUE(read("13\t4\tB\r\n14\t5\r\n", false).isEmpty());
    // One call from the first read plus two from this one.
    ASSERT_EQ(prompt->calls().size(), 3);
    EXPECT_EQ(prompt->calls()[1].text, QStringLiteral("Error reading line") + CrLf + QStringLiteral("14\t5"));
    EXPECT_EQ(prompt->calls()[2].text, QStringLiteral("Error (10000) in Module ReadTextFile:") + CrLf
                                           + QStringLiteral("Reading text file canceled") + CrLf
                                           + QStringLiteral("in Line 2"));
}

TEST_F(ParamFiles, MalformedFilesStopTheReadNamingTheLine)
{
    struct Case {
        const char *bytes;
        int errNo;
        int line;
    };
    const Case cases[] = {
        {"; c\r\n1x\t5\tbad number\r\n", ErrNo::TypeMismatch, 2},
        {"12\t5.5\tfraction\r\n", ErrNo::TypeMismatch, 1},
        {"12\t\tempty value\r\n", ErrNo::TypeMismatch, 1},
        {"12\t40000\tvalue beyond 16 bits\r\n", ErrNo::Overflow, 1},
        {"12\t-32769\tvalue beyond 16 bits\r\n", ErrNo::Overflow, 1},
        {"70000\t1\tnumber beyond 16 bits\r\n", ErrNo::Overflow, 1},
        {"24576\t1\tobject index beyond 32767\r\n", ErrNo::Overflow, 1},
        {"-1\t1\tnot a parameter object\r\n", ErrNo::Overflow, 1},
        {"; c\r\n16448\t15\tthe control word 0x6040\r\n", ErrNo::Program, 2},
        {"16384\t1\tfirst object of the drive profile\r\n", ErrNo::Program, 1},
        {"12\t1\tA\r\n\r\n12\t2\ttwice\r\n", ErrNo::InvalidCall, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        // Each case queues an OK for its one error report, which is then the last recorded call.
        prompt->answerMsgBox(Mb::OK);
        EXPECT_TRUE(read(c.bytes, false).isEmpty());
        const QString text = prompt->calls().last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error (%1) in Module ReadTextFile:").arg(c.errNo)))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(CrLf + QStringLiteral("in Line %1").arg(c.line))) << text.toStdString();
    }
}

TEST_F(ParamFiles, AMissingFileIsReportedAtLineZero)
{
    prompt->answerMsgBox(Mb::OK);
    ParamCollection col;
    EXPECT_FALSE(modFile::ReadTextFile(col, path(QStringLiteral("gone.mof"))));
    EXPECT_EQ(prompt->calls().last().text, QStringLiteral("Error (10000) in Module ReadTextFile:") + CrLf
                                               + QStringLiteral("File not found.") + CrLf
                                               + QStringLiteral("in Line 0"));
    // An empty path fails as well.
    EXPECT_FALSE(modFile::ReadTextFile(col, QString()));
}

class SavedFiles : public ParamFiles {
protected:
    void SetUp() override
    {
        ParamFiles::SetUp();
        // The numbers 300 and 399 fall in the maintenance range, which is saved only in
        // maintenance mode; 400 is just past it.
        addFileParam(1, 1, 500, QStringLiteral("Acceleration Time"), 2);
        addFileParam(29, 2, -120, QStringLiteral("Actual Speed"));
        addFileParam(300, 0, 7, QStringLiteral("Maintenance value"));
        addFileParam(399, 4, 8, QStringLiteral("Maintenance value 2"));
        // The name holds ö, ß and €, which must come out as the Windows-1252 bytes F6, DF and 80.
        addFileParam(400, 1, -1, QStringLiteral("Gr\u00F6\u00DFe \u20AC"));
    }
};

TEST_F(SavedFiles, SavingWritesTheHeaderAndEveryParameterButTheMaintenanceRange)
{
    // Not online: the warning first, then the save dialog.
    prompt->answerMsgBox(Mb::Yes);
    // "set" is typed without an extension, and the file is written as set.txt.
    prompt->answerSaveFile(path(QStringLiteral("set")));
    modFile::WriteTextFile();
    ASSERT_EQ(prompt->calls().size(), 2);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Warning! You are not Online!") + CrLf
                                           + QStringLiteral("Continue anyway?"));
    EXPECT_EQ(prompt->calls()[1].title, QStringLiteral("Save Parameter File As"));

    const QByteArray bytes = readBytes(path(QStringLiteral("set.txt")));
    const QList<QByteArray> lines = bytes.split('\n');
    // The file ends with LF, so splitting on '\n' leaves an empty last piece; every other piece
    // still ends with CR.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith("; Parameter list, created "));
    EXPECT_EQ(lines.mid(1), QList<QByteArray>({"\r", "; Number Value Description\r", "\r",
                                               "1\t500\tAcceleration Time\r", "29\t-120\tActual Speed\r",
                                               "400\t-1\tGr\xF6\xDF" "e \x80\r", ""}));

    // The file reads back as the same records.
    ParamCollection col;
    ASSERT_TRUE(modFile::ReadTextFile(col, path(QStringLiteral("set.txt"))));
    ASSERT_EQ(col.count(), 3);
    // The value -1 and the € sign come back unchanged after a write and a read.
    EXPECT_EQ(col.at(2)->iValue(), -1);
    EXPECT_EQ(col.at(2)->sName(), QStringLiteral("Gr\u00F6\u00DFe \u20AC"));
}

// The save dialog asks before replacing the file named as typed; a name
// typed without an extension is saved with ".txt" added, a file the dialog
// asked nothing about. Replacing it is asked first, and No (the default)
// keeps it as it was.
TEST_F(SavedFiles, ANameTypedWithoutExtensionAsksBeforeReplacingTheTxtFile)
{
    const QByteArray before = "; Parameter list, created yesterday\r\n\r\n1\t400\tAcceleration Time\r\n";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        writeBytes(path(QStringLiteral("set.txt")), before);
        // The calls from earlier rounds of the loop are counted here and skipped.
        const qsizetype from = prompt->calls(ScriptedPrompt::Kind::MsgBox).size();
        prompt->answerMsgBox(Mb::Yes);   // not online: save all the same
        prompt->answerSaveFile(path(QStringLiteral("set")));
        prompt->answerMsgBox(replace ? Mb::Yes : Mb::No);
        modFile::WriteTextFile();
        const QList<ScriptedPrompt::Call> calls = prompt->calls(ScriptedPrompt::Kind::MsgBox).mid(from);
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[1].text, path(QStringLiteral("set.txt")) + QStringLiteral(" already exists. Do you want to replace it?"));
        EXPECT_EQ(calls[1].buttons, Mb::YesNo | Mb::DefaultButton2 | Mb::Exclamation);
        EXPECT_EQ(readBytes(path(QStringLiteral("set.txt"))) == before, !replace);
        // The wait cursor is off again whether the file was replaced or kept.
        EXPECT_FALSE(prompt->waitCursor());
    }
}

TEST_F(SavedFiles, InMaintenanceModeTheMaintenanceRangeIsSaved)
{
    gMaintMode = true;
    prompt->answerMsgBox(Mb::Yes);
    // With a path given, no save dialog is shown; only the not-online warning is answered.
    modFile::WriteTextFile(path(QStringLiteral("maint.txt")));
    const QByteArray bytes = readBytes(path(QStringLiteral("maint.txt")));
    EXPECT_TRUE(bytes.contains("\r\n300\t7\tMaintenance value\r\n399\t8\tMaintenance value 2\r\n"));
}

TEST_F(SavedFiles, DecliningOrCancellingWritesNothing)
{
    // No to the warning stops before anything is written; an empty name from the save dialog is a
    // cancel.
    prompt->answerMsgBox(Mb::No);
    modFile::WriteTextFile(path(QStringLiteral("no.txt")));
    prompt->answerMsgBox(Mb::Yes);
    prompt->answerSaveFile(QString());
    modFile::WriteTextFile();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The prompts are the warning, then the warning again and the save dialog.
    EXPECT_EQ(prompt->calls().size(), 3);
}

TEST_F(SavedFiles, AFailedSaveIsReportedAndLeavesNoFile)
{
    // A plain file named "plain" makes "plain/set.txt" impossible to create.
    writeBytes(path(QStringLiteral("plain")), "a file, not a folder");
    prompt->answerMsgBox(Mb::Yes);
    prompt->answerMsgBox(Mb::OK);
    modFile::WriteTextFile(path(QStringLiteral("plain/set.txt")));
    EXPECT_TRUE(prompt->calls().last().text.contains(QStringLiteral("in Module WriteTextFile:")));
    // The failed save leaves the blocking file exactly as it was.
    EXPECT_EQ(readBytes(path(QStringLiteral("plain"))), QByteArray("a file, not a folder"));
    EXPECT_FALSE(prompt->waitCursor());
}

TEST_F(SavedFiles, AFullDiskIsReportedAndKeepsTheOldFileByteForByte)
{
    const QByteArray before = "; Parameter list, created yesterday\r\n\r\n1\t400\tAcceleration Time\r\n";
    writeBytes(path(QStringLiteral("set.txt")), before);
    // The checks run inside the callback and come back as one number, decoded by the message
    // below; 10 plus n means n prompts were seen instead of two.
    const int result = runWithFileSizeLimit(64, [&] {
        prompt->answerMsgBox(Mb::Yes);
        prompt->answerMsgBox(Mb::OK);
        modFile::WriteTextFile(path(QStringLiteral("set.txt")));
        const QList<ScriptedPrompt::Call> calls = prompt->calls();
        if (calls.size() != 2)
            return 10 + static_cast<int>(calls.size());
        if (!calls[1].text.startsWith(QStringLiteral("Error (57) in Module WriteTextFile:")))
            return 1;
        return prompt->waitCursor() ? 2 : 0;
    });
    EXPECT_EQ(result, 0) << "1: another report, 2: the hourglass stayed, 1n: n prompts";
    EXPECT_TRUE(readBytes(path(QStringLiteral("set.txt"))) == before);
    // Hidden files are listed too, so no half-written or temporary file may remain next to
    // set.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("set.txt")});
}

} // namespace
