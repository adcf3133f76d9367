// Files written whole or not at all, also when the disk is full.
#include "platform/WholeFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed save that leaves its temporary file open, once per save, runs the
// program out of descriptors after a long session.
qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("set.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString path;
    const QByteArray old = "1\t500\tAcceleration Time\r\n29\t-120\tActual Speed\r\n";
};

// The system's calls, but for the one a sick disk fails. A failed close
// still releases the descriptor, as close(2) does.
class FailingCalls : public WholeFile::FileSystemCalls {
public:
    int syncError = 0;
    int closeError = 0;
    int renameError = 0;

    int Sync(int fd) const override { return syncError != 0 ? syncError : FileSystemCalls::Sync(fd); }
    int Close(int fd) const override
    {
        const int error = FileSystemCalls::Close(fd);
        return closeError != 0 ? closeError : error;
    }
    int Rename(const QString &from, const QString &to) const override
    {
        return renameError != 0 ? renameError : FileSystemCalls::Rename(from, to);
    }
};

TEST_F(WholeFileTest, ReplacesTheFileWhole)
{
    const QByteArray content(100000, 'x');
    EXPECT_FALSE(WholeFile::Write(path, content).has_value());
    EXPECT_EQ(readAll(path), content);
    EXPECT_EQ(files(), QStringList{QStringLiteral("set.txt")});

    EXPECT_FALSE(WholeFile::Write(path, QByteArray()).has_value()) << "an empty file is a file too";
    EXPECT_TRUE(readAll(path).isEmpty());
}

// The small case is the one that slipped through: bytes that fit the write
// buffer fail only when they are flushed on the way to the rename.
TEST_F(WholeFileTest, AWriteBeyondAFullDiskKeepsTheOldFileByteForByte)
{
    for (const qsizetype size : {qsizetype(200), qsizetype(1) << 20}) {
        const int result = runWithFileSizeLimit(64, [&] {
            const qsizetype descriptors = openDescriptors();
            const std::optional<RuntimeError> error = WholeFile::Write(path, QByteArray(size, 'x'));
            if (!error)
                return 1;
            if (error->number() != ErrNo::DeviceIO || !error->text().startsWith(path + QStringLiteral(": ")))
                return 2;
            if (openDescriptors() != descriptors)
                return 3;
            return 0;
        });
        EXPECT_EQ(result, 0) << size
                             << " bytes: 1 reported written, 2 another error, 3 a descriptor left open, -1 the child died";
        EXPECT_TRUE(readAll(path) == old) << size << " bytes: the old file was replaced";
        EXPECT_EQ(files(), QStringList{QStringLiteral("set.txt")}) << "the temporary file is removed";
    }
}

// Every byte written, and still the file must not count as saved: the disk
// did not take the data, or the new file could not take the old one's place.
TEST_F(WholeFileTest, AFailedFlushCloseOrRenameIsReportedAndKeepsTheOldFile)
{
    const struct {
        const char *what;
        int FailingCalls::*call;
        int error;
    } cases[] = {
        {"the flush to the disk", &FailingCalls::syncError, EIO},
        {"the close, where a full disk that allocates late reports the lost write", &FailingCalls::closeError, ENOSPC},
        {"the rename", &FailingCalls::renameError, EXDEV},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FailingCalls calls;
        calls.*c.call = c.error;
        const qsizetype descriptors = openDescriptors();
        const std::optional<RuntimeError> error = WholeFile::Write(path, "new", calls);
        ASSERT_TRUE(error.has_value()) << "taken as written";
        EXPECT_EQ(error->number(), ErrNo::DeviceIO);
        EXPECT_EQ(error->text(), path + QStringLiteral(": ") + qt_error_string(c.error));
        EXPECT_TRUE(readAll(path) == old);
        EXPECT_EQ(files(), QStringList{QStringLiteral("set.txt")}) << "the temporary file is removed";
        EXPECT_EQ(openDescriptors(), descriptors) << "the temporary file is left open";

        const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
        EXPECT_TRUE(WholeFile::Write(fresh, "new", calls).has_value());
        EXPECT_FALSE(QFile::exists(fresh));
    }
}

// The new file stands where the old one stood, as the old one stood there.
TEST_F(WholeFileTest, TheNewFileKeepsTheOldOnesPermissionsAndLink)
{
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(WholeFile::Write(link, "new").has_value());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(path), QByteArray("new"));
    constexpr QFile::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFile::permissions(path) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// The rename needs only the folder's permission: a file its owner made
// read-only (a parameter file kept as a reference) would be replaced.
TEST_F(WholeFileTest, AReadOnlyFileIsRefusedAndKept)
{
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    const int result = runWithoutPrivileges([&] {
        const std::optional<RuntimeError> error = WholeFile::Write(path, "new");
        if (!error)
            return 1;
        return error->number() == ErrNo::PermissionDenied && error->text() == path + QStringLiteral(": ") + qt_error_string(EACCES)
            ? 0
            : 2;
    });
    EXPECT_EQ(result, 0) << "1: written, 2: another reason";
    EXPECT_TRUE(readAll(path) == old);
    EXPECT_EQ(files(), QStringList{QStringLiteral("set.txt")});
}

TEST_F(WholeFileTest, AFolderThatIsNotThereIsRefusedAndRaised)
{
    const QString inMissing = dir.filePath(QStringLiteral("missing/set.txt"));
    const std::optional<RuntimeError> error = WholeFile::Write(inMissing, "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), ErrNo::PermissionDenied);
    EXPECT_TRUE(error->text().startsWith(inMissing));
    EXPECT_THROW(WholeFile::WriteOrRaise(inMissing, "x"), RuntimeError);
    EXPECT_FALSE(QFile::exists(inMissing));
}

} // namespace
