/*
 * Tests PrivateProfile, which reads and writes keys in a settings file made of sections. Each test
 * copies a fixture into a temporary folder and makes it readable and writable by its owner. GetInt
 * reads an integer and falls back to a default. WriteString replaces a key or adds it, and on
 * failure fills an optional RuntimeError with the reason. The failure tests take permissions away
 * or limit the file size, run the write through the support helpers, and then check that the
 * file's bytes have not changed.
 */
#include "platform/PrivateProfile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a check on a missing file fails as
    // a mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // An ASSERT in a void helper stops only the helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("Corvane.ini"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_FIXTURE_DIR "/platform/Settings.ini"), file));
        // Setting owner read and write gives every test the same starting mode, whatever mode the
        // fixture copy came with.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir dir;
    QString file;
};

struct ReadCase {
    const char *section;
    const char *key;
    int64_t expected;
};

TEST_F(PrivateProfileTest, ReadsIntegersByTheRulesOfTheSettingsFile)
{
    // Rows are section, key and the expected value with a default of 77. Names compare without
    // case. Digits are read up to the first non-digit, and text without digits gives 0. A key that
    // is missing, sits in another section, or is in a section whose name only partly matches gives
    // the default.
    const ReadCase cases[] = {
        {"RS232 Settings", "NodeAdr", 5},
        {"rs232 settings", "NODEADR", 5},       // names compare without case
        {"RS232 Settings", "Baudrate", 1234},   // up to the first non-digit
        {"RS232 Settings", "PollInterval", 250},
        {"RS232 Settings", "Text", 0},          // no number at all
        {"RS232 Settings", "Negative", -42},
        {"RS232 Settings", "Empty", 0},
        {"RS232 Settings", "Missing", 77},      // default
        {"Window Settings", "frmMain_Left", -300},  // blanks around the name in the brackets
        {"Window Settings", "NoEqualSign", 77},
        {"General Settings", "NoWatchWarn", -1},
        {"General Settings", "NodeAdr", 77},    // a key of another section
        {"RS232", "NodeAdr", 77},               // a section name is matched whole
        {"No Such Section", "NodeAdr", 77},
    };
    for (const ReadCase &c : cases) {
        EXPECT_EQ(PrivateProfile::GetInt(QString::fromLatin1(c.section), QString::fromLatin1(c.key), 77, file), c.expected)
            << c.section << " / " << c.key;
    }
    // A missing file and an empty path both give the default.
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), 9,
                                     dir.filePath(QStringLiteral("missing.ini"))), 9);
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), 9, QString()), 9);
}

TEST_F(PrivateProfileTest, HugeNumbersStopAtTheEndOfTheRange)
{
    // Numbers beyond the int64 range stop at the nearest limit instead of wrapping.
    writeAll(file, "[S]\nbig=99999999999999999999999\nsmall=-99999999999999999999999\n");
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("S"), QStringLiteral("big"), 0, file), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("S"), QStringLiteral("small"), 0, file), std::numeric_limits<int64_t>::min());
}

TEST_F(PrivateProfileTest, ReplacingAKeyKeepsEveryOtherLineAsItWas)
{
    const QByteArray before = readAll(file);
    // The key is found without case and written with the case passed in. Only that one line
    // changes, and its CRLF ending stays.
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("rs232 SETTINGS"), QStringLiteral("nodeadr"), QStringLiteral("12"), file));
    QByteArray expected = before;
    expected.replace("NodeAdr=5\r\n", "nodeadr=12\r\n");
    EXPECT_EQ(readAll(file), expected);
}

TEST_F(PrivateProfileTest, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEnd)
{
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("Window Settings"), QStringLiteral("frmRw_Left"), QStringLiteral("2310"), file));
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("New Section"), QStringLiteral("Some Key"), QStringLiteral("a b"), file));
    const QByteArray after = readAll(file);
    // The new key goes right after the section's last line, before the blank line. The new section
    // goes after the file's last line.
    EXPECT_TRUE(after.contains("NoEqualSign\r\nfrmRw_Left=2310\r\n\r\n[General Settings]"));
    EXPECT_TRUE(after.endsWith("NoWatchWarn=-1\r\n[New Section]\r\nSome Key=a b\r\n"));
    // "a b" has no leading digit, so it reads as 0 and not as the default 5: the key is there.
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("New Section"), QStringLiteral("some key"), 5, file), 0);
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Window Settings"), QStringLiteral("frmRw_Left"), 0, file), 2310);
}

TEST_F(PrivateProfileTest, AFirstWriteCreatesTheFileAndItsFolder)
{
    const QString fresh = dir.filePath(QStringLiteral("sub/dir/Corvane.ini"));
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("General Settings"), QStringLiteral("VBLM_Language"), QStringLiteral("2"), fresh));
    // The missing folders are created, and a new file uses LF line ends.
    EXPECT_EQ(readAll(fresh), QByteArray("[General Settings]\nVBLM_Language=2\n"));
}

TEST_F(PrivateProfileTest, AReadOnlyFileIsRefusedAndKeptWithTheReason)
{
    const QByteArray before = readAll(file);
    QFile::setPermissions(file, QFile::ReadOwner);
    std::optional<RuntimeError> failure;
    EXPECT_FALSE(PrivateProfile::WriteString(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), QStringLiteral("3"), file, &failure));
    EXPECT_EQ(readAll(file), before);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), ErrNo::PermissionDenied);
    EXPECT_EQ(failure->text(), file + QStringLiteral(": Permission denied"));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(PrivateProfileTest, AFolderOfTheFilesNameIsRefusedWithTheReason)
{
    const QString folder = dir.filePath(QStringLiteral("Folder.ini"));
    // The path names a folder. The write fails with PermissionDenied, the reason starts with the
    // path, and the folder stays a folder.
    ASSERT_TRUE(QDir().mkpath(folder));
    std::optional<RuntimeError> failure;
    EXPECT_FALSE(PrivateProfile::WriteString(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), QStringLiteral("3"), folder, &failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), ErrNo::PermissionDenied);
    EXPECT_TRUE(failure->text().startsWith(folder + QStringLiteral(": "))) << failure->text().toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(PrivateProfileTest, AFullDiskKeepsTheOldFileAndGivesTheReason)
{
    const QByteArray before = readAll(file);
    // A 16-byte size limit makes the rewrite fail. The result 0 means the write was refused with a
    // reason that names the file. The check on the folder listing shows no temporary file is left
    // behind.
    const int result = runWithFileSizeLimit(16, [&] {
        std::optional<RuntimeError> failure;
        if (PrivateProfile::WriteString(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), QStringLiteral("3"), file, &failure))
            return 1;
        return failure && failure->text().startsWith(file) ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: reported written, 2: no reason naming the file";
    EXPECT_TRUE(readAll(file) == before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Corvane.ini")});
}

// Written in place, a failure half-way would cut the file: a folder that
// cannot take the temporary file is a failed write.
TEST_F(PrivateProfileTest, AFolderWithoutRoomForTheTemporaryFileKeepsTheFile)
{
    const QByteArray before = readAll(file);
    // Without write permission on the folder no temporary file can be made there, so the write
    // must fail rather than rewrite the file in place.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const int result = runWithoutPrivileges([&] {
        std::optional<RuntimeError> failure;
        if (PrivateProfile::WriteString(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), QStringLiteral("3"), file, &failure))
            return 1;
        return failure.has_value() ? 0 : 2;
    });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result, 0) << "1: reported written, 2: no reason";
    EXPECT_EQ(readAll(file), before);
}

// An editor that saves the file as UTF-8 may put a byte-order mark before
// its first line; that section is still the file's and the mark stays.
TEST_F(PrivateProfileTest, AByteOrderMarkBeforeTheFirstSectionIsNoPartOfItsName)
{
    // The three bytes before the first bracket are the UTF-8 byte-order mark. The section is still
    // found, and the rewrite keeps the mark and the LF line ends.
    writeAll(file, "\xEF\xBB\xBF[General Settings]\nNoWatchWarn=-1\nVBLM_Language=2\n");
    EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("General Settings"), QStringLiteral("VBLM_Language"), 0, file), 2);
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("General Settings"), QStringLiteral("NoWatchWarn"), QStringLiteral("0"), file));
    EXPECT_EQ(readAll(file), QByteArray("\xEF\xBB\xBF[General Settings]\nNoWatchWarn=0\nVBLM_Language=2\n"));
}

// Rewritten from what could be read, a file that cannot be read would keep
// only the key written: such a file is refused and kept, with the reason.
TEST_F(PrivateProfileTest, AFileThatCannotBeReadIsRefusedAndKept)
{
    const QByteArray before = readAll(file);
    // A write-only file cannot be read. The write must be refused with PermissionDenied naming the
    // file, and the file must not be replaced by just the one key.
    QFile::setPermissions(file, QFile::WriteOwner);
    const int result = runWithoutPrivileges([&] {
        std::optional<RuntimeError> failure;
        if (PrivateProfile::WriteString(QStringLiteral("RS232 Settings"), QStringLiteral("NodeAdr"), QStringLiteral("3"), file, &failure))
            return 1;
        if (!failure || failure->number() != ErrNo::PermissionDenied)
            return 2;
        return failure->text() == file + QStringLiteral(": Permission denied") ? 0 : 3;
    });
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(result, 0) << "1: reported written, 2: not refused as denied, 3: the reason does not name the file";
    EXPECT_EQ(readAll(file), before);
}

TEST(PrivateProfilePath, ANameWithoutAFolderLivesInTheConfigurationFolder)
{
    // A bare name goes under the generic configuration location, an absolute path is kept as
    // given, and an empty path stays empty. The last check assumes the test run sets
    // XDG_CONFIG_HOME.
    EXPECT_EQ(PrivateProfile::FilePath(QStringLiteral("Corvane.ini")),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Corvane.ini"));
    EXPECT_EQ(PrivateProfile::FilePath(QStringLiteral("/tmp/x.ini")), QStringLiteral("/tmp/x.ini"));
    EXPECT_EQ(PrivateProfile::FilePath(QString()), QString());
    EXPECT_TRUE(PrivateProfile::FilePath(QStringLiteral("Corvane.ini")).startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

} // namespace
