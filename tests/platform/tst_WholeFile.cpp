// Files written whole or not at all, also when the disk is full.
#include "platform/WholeFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
            const std::optional<RuntimeError> error = WholeFile::Write(path, QByteArray(size, 'x'));
            if (!error)
                return 1;
            if (error->number() != ErrNo::DeviceIO || !error->text().startsWith(path + QStringLiteral(": ")))
                return 2;
            return 0;
        });
        EXPECT_EQ(result, 0) << size << " bytes: 1 reported written, 2 another error, -1 the child died";
        EXPECT_TRUE(readAll(path) == old) << size << " bytes: the old file was replaced";
        EXPECT_EQ(files(), QStringList{QStringLiteral("set.txt")}) << "the temporary file is removed";
    }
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
