// The display-message file: its comment and TAB rules, duplicates, line
// ends, the questions and reports of a bad line, and the file's absence.
#include "display/DispMsgsFile.h"

#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

// Flattens the list into (code, meaning) pairs in the order forEach visits them, so comparing
// against an expected vector checks content and file order together.
Entries entriesOf(const DispMsgsFile::DispMsgs &msgs)
{
    Entries entries;
    msgs.forEach([&entries](const clsDispMsgTag &msg) { entries.emplace_back(msg.sKey(), msg.sDescr()); });
    return entries;
}

class DispMsgsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test; the prompt texts compared below are matched literally, so they
        // depend on the language chosen here.
        useLanguage(1);
        ASSERT_TRUE(dir.isValid());
    }

    // The file's bytes as they stand on disk.
    QString write(const QByteArray &bytes)
    {
        // Every call writes the same file name, so each case overwrites the last one's file;
        // Truncate keeps a longer earlier file from leaving bytes behind a shorter one.
        const QString path = dir.filePath(QStringLiteral("DispMsgs.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QTemporaryDir dir;
    // Shared by all cases of a test, so each read must replace what an earlier read left; the
    // expected entries here would otherwise pile up.
    DispMsgsFile::DispMsgs msgs;
};

TEST_F(DispMsgsFileTest, LinesBecomeCodesAndMeaningsInFileOrder)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        Entries expected;
    };
    const std::vector<Case> cases = {
        {"comments and empty lines only",
         "; a comment\r\n\r\n   \r\n/* block\r\n\tE01\tskipped\r\n   ; indented comment\r\n", {}},
        {"empty file", "", {}},
        {"a remark after the meaning", "E01\tOvercurrent ;remark\r\n", {{"E01", "Overcurrent"}}},
        {"further TABs and leading blanks of the meaning stay",
         "E02\t  Over\tvoltage\r\n", {{"E02", "  Over\tvoltage"}}},
        {"blanks around the line go, blanks before the TAB stay",
         "   E 3  \tUnder voltage   \r\n", {{"E 3  ", "Under voltage"}}},
        {"an empty meaning", "OFF\t\r\n", {{"OFF", ""}}},
        {"LF line ends and a last line without one", "A\tone\nB\ttwo\nC\tthree", {{"A", "one"}, {"B", "two"}, {"C", "three"}}},
        {"CR LF, LF and CR mixed", "A\tone\r\nB\ttwo\nC\tthree\rD\tfour\r\n",
         {{"A", "one"}, {"B", "two"}, {"C", "three"}, {"D", "four"}}},
        {"Windows-1252 text", "T\xdc\tTemperatur \xfc" "ber Grenze \x80\r\n",
         {{QString::fromUtf8("TÜ"), QString::fromUtf8("Temperatur über Grenze €")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installer per case keeps the call count per case; a well-formed file must raise
        // no prompt at all.
        ScriptedPromptInstaller prompt;
        EXPECT_TRUE(DispMsgsFile::ReadDispMsgsFile(write(c.bytes), msgs));
        EXPECT_EQ(entriesOf(msgs), c.expected);
        EXPECT_TRUE(prompt->calls().isEmpty());
    }
}

TEST_F(DispMsgsFileTest, ALineWithoutTabAsksWhetherToGoOn)
{
    const QByteArray bytes = "A\tone\r\nno tab here ; remark\r\nB\ttwo\r\n";

    // OK leaves the line out and reads on.
    {
        ScriptedPromptInstaller prompt;
        // The single scripted answer covers the one question about the line without a TAB.
        prompt->answerMsgBox(Mb::OK);
        EXPECT_TRUE(DispMsgsFile::ReadDispMsgsFile(write(bytes), msgs));
        EXPECT_EQ(entriesOf(msgs), (Entries{{"A", "one"}, {"B", "two"}}));
        ASSERT_EQ(prompt->calls().size(), 1);
        // The question shows the bad line with its trailing blanks and remark already cut off.
        EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Error reading line\r\nno tab here"));
        EXPECT_EQ(prompt->calls()[0].buttons, Mb::OKCancel);
    }
    // Cancel ends the reading with a report of that line; what came before stays.
    {
        ScriptedPromptInstaller prompt;
        // Cancel answers the question; the OK after it answers the error report that follows,
        // hence the two expected calls.
        prompt->answerMsgBox(Mb::Cancel);
        prompt->answerMsgBox(Mb::OK);
        EXPECT_FALSE(DispMsgsFile::ReadDispMsgsFile(write(bytes), msgs));
        EXPECT_EQ(entriesOf(msgs), (Entries{{"A", "one"}}));
        ASSERT_EQ(prompt->calls().size(), 2);
        EXPECT_EQ(prompt->calls()[1].text,
                  QStringLiteral("Error (10000) in Module ReadDispMsgsFile:\r\nReading text file canceled\r\nin Line 2"));
    }
}

TEST_F(DispMsgsFileTest, ASecondCodeEndsTheReadingWithWhatWasRead)
{
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    // Codes differ only in case: the same code to the reader.
    EXPECT_FALSE(DispMsgsFile::ReadDispMsgsFile(write("e01\tfirst\r\n; comment\r\nE02\tsecond\r\nE01\tagain\r\nE03\tlater\r\n"), msgs));
    EXPECT_EQ(entriesOf(msgs), (Entries{{"e01", "first"}, {"E02", "second"}}));
    ASSERT_EQ(prompt->calls().size(), 1);
    // The error number in this report is not pinned down, so only its ending and the module part
    // are checked.
    EXPECT_TRUE(prompt->calls()[0].text.endsWith(QStringLiteral("\r\nin Line 4"))) << prompt->calls()[0].text.toStdString();
    EXPECT_TRUE(prompt->calls()[0].text.contains(QStringLiteral(") in Module ReadDispMsgsFile:\r\n")));
}

TEST_F(DispMsgsFileTest, AMissingFileIsReportedAndGivesAnEmptyList)
{
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    // Filling the list first shows that the missing file empties an already filled list instead of
    // leaving it as it was.
    ASSERT_TRUE(DispMsgsFile::ReadDispMsgsFile(write("A\tone\r\n"), msgs));
    EXPECT_FALSE(DispMsgsFile::ReadDispMsgsFile(dir.filePath(QStringLiteral("missing.txt")), msgs));
    EXPECT_TRUE(msgs.isEmpty());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Error (10000) in Module ReadDispMsgsFile:\r\nFile not found.\r\nin Line 0"));
}

TEST_F(DispMsgsFileTest, AnOverlongLineEndsTheReadingWithoutHoldingIt)
{
    // "A", a TAB and MaxLineLength - 2 x's make a line of exactly MaxLineLength characters before
    // its CR LF, which must still be accepted.
    const QByteArray longest(DispMsgsFile::MaxLineLength - 2, 'x');
    const QByteArray tooLong(1024 * 1024, 'y');
    ScriptedPromptInstaller prompt;
    prompt->answerMsgBox(Mb::OK);
    EXPECT_FALSE(DispMsgsFile::ReadDispMsgsFile(write("A\t" + longest + "\r\n" + "B\t" + tooLong + "\r\nC\tthree\r\n"), msgs));
    ASSERT_EQ(msgs.count(), 1);
    // The accepted longest line keeps its whole meaning, with nothing cut off.
    EXPECT_EQ(msgs.at(0).sDescr().size(), longest.size());
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text,
              QStringLiteral("Error (10000) in Module ReadDispMsgsFile:\r\nLine too long (more than 4096 characters).\r\nin Line 2"));
}

} // namespace
