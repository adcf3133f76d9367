/*
 * Tests three things: the description-file checksum helper, the virtual drive's description reader
 * and the command-line checksum tool. DescChecksum::examine reports whether the text has a
 * checksum section, the value stored there and the value computed from the content.
 * DescChecksum::withChecksum returns the text with a correct checksum line. The tests use a
 * fixture file and small in-memory texts, and run the tool as a child process, checking its exit
 * status and the file it leaves.
 */
#include "tools/desc-checksum/DescChecksum.h"
#include "tools/virtual-drive/DescriptionFile.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>

namespace {

// Reads the whole file as raw bytes. Binary mode keeps CR LF pairs and the single-byte degree sign
// exactly as stored. A file that cannot be opened gives an empty string, which the first test
// stops on.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string Fixture = CORVANE_FIXTURE_DIR "/tools/QLPar018.ini";

}

TEST(DescChecksum, TheDriveTestsOwnFileIsRightAndWindows1252WithCrLf)
{
    const std::string content = readFile(Fixture);
    ASSERT_FALSE(content.empty());
    const DescChecksum::Check check = DescChecksum::examine(content);
    EXPECT_TRUE(check.hasMarker);
    ASSERT_TRUE(check.stored);
    EXPECT_EQ(*check.stored, check.computed);
    EXPECT_NE(content.find("\xB0" "C"), std::string::npos); // the degree sign as one byte
    // The first LF in the file comes right after the first CR LF pair, so the first line end is CR
    // LF.
    EXPECT_EQ(content.find('\n'), content.find("\r\n") + 1);
}

TEST(DescChecksum, CountsCommentsAndLeavesOutLineEndsAndTheMarker)
{
    // 'A' ^ 'B' ^ ';' over the lines before the marker, whatever their ends.
    const int expected = 'A' ^ 'B' ^ ';';
    // Both texts must give the same sum. Neither CR LF against LF ends, nor spaces and a different
    // case around the marker, nor a lower-case key with a space before its value may change the
    // result.
    for (const std::string &content : {std::string("A\r\n;\r\nB\r\n[Checksum]\r\nCHECKSUM=0\r\n"),
                                       std::string("A\n;\nB\n  [CHECKSUM]  \nchecksum= 0\n")}) {
        const DescChecksum::Check check = DescChecksum::examine(content);
        EXPECT_TRUE(check.hasMarker);
        EXPECT_EQ(check.computed, expected);
        EXPECT_EQ(check.stored, 0);
    }
}

TEST(DescChecksum, FixingWritesTheRightLineAndKeepsTheRest)
{
    struct Case {
        std::string before;
        std::string after;
    };
    const std::string body = "[GENERAL]\r\nA=1\r\n";
    // The expected sum is the XOR of every byte of the body with its line ends left out, as the
    // previous test showed.
    int x = 0;
    for (unsigned char c : std::string("[GENERAL]A=1"))
        x ^= c;
    const std::string sum = std::to_string(x);
    // The cases cover a wrong number being replaced, an indented key in another case keeping its
    // spelling while its value is rewritten, a bare marker at the very end getting its line, a
    // missing section being appended, and a last line without an ending being closed with CR LF
    // before the section is added.
    const Case cases[] = {
        {body + "[CHECKSUM]\r\nCHECKSUM=7\r\n", body + "[CHECKSUM]\r\nCHECKSUM=" + sum + "\r\n"},
        {body + "[CHECKSUM]\r\n  CheckSum= x\r\n", body + "[CHECKSUM]\r\n  CheckSum=" + sum + "\r\n"},
        {body + "[CHECKSUM]", body + "[CHECKSUM]\r\nCHECKSUM=" + sum + "\r\n"},
        {body, body + "[CHECKSUM]\r\nCHECKSUM=" + sum + "\r\n"},
        {"[GENERAL]\r\nA=1", body + "[CHECKSUM]\r\nCHECKSUM=" + sum + "\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        const std::string fixed = DescChecksum::withChecksum(c.before);
        EXPECT_EQ(fixed, c.after);
        const DescChecksum::Check check = DescChecksum::examine(fixed);
        EXPECT_EQ(check.stored, check.computed);
    }
}

TEST(DescriptionFile, ReadsTheSetNumberAndEveryParameter)
{
    const vdrive::DescriptionFile file = vdrive::DescriptionFile::read(Fixture);
    EXPECT_EQ(file.parSetNo, 18);
    EXPECT_EQ(file.params.size(), 12u);
    const vdrive::ParamInfo &p2 = file.params.at(2);
    EXPECT_EQ(p2.type, 1);
    EXPECT_EQ(p2.minimum, -100);
    EXPECT_EQ(p2.maximum, 100);
    EXPECT_EQ(p2.initValue, -5);
    EXPECT_EQ(file.params.at(350).type, 4);
}

TEST(DescriptionFile, NamesTheLineOfABadNumber)
{
    const std::string path = testing::TempDir() + "/bad-desc.ini";
    // The bad number is on the third line, so the error message must name ":3". A file that does
    // not exist must also throw.
    std::ofstream(path, std::ios::binary) << "[PARAMETERS]\r\nPARNUMBER=1\r\nPARMAXIMUM=40000\r\n";
    try {
        vdrive::DescriptionFile::read(path);
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find(":3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(vdrive::DescriptionFile::read(path + ".missing"), std::runtime_error);
}

TEST(DescChecksumTool, ChecksAndFixesFilesInPlace)
{
    const std::string tool = CORVANE_BIN_DIR "/corvane-desc-checksum";
    const std::string path = testing::TempDir() + "/QLPar777.ini";
    const std::string before = "; sample\r\n[GENERAL]\r\nPARAMETERSETNUMBER=777\r\n[CHECKSUM]\r\nCHECKSUM=1\r\n";
    std::ofstream(path, std::ios::binary) << before;
    const std::string quiet = " >/dev/null 2>&1";
    // WEXITSTATUS takes the exit code out of std::system's wait status, hence sys/wait.h. The tool
    // exits with 1 for a wrong sum and leaves the file unchanged without --fix. It exits with 0
    // after --fix and when rechecking the fixed file, and with 2 for a missing file.
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " " + path + quiet).c_str())), 1);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " --fix " + path + quiet).c_str())), 0);
    EXPECT_EQ(readFile(path), DescChecksum::withChecksum(before));
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " " + path + quiet).c_str())), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((tool + " " + path + ".missing" + quiet).c_str())), 2);
}
