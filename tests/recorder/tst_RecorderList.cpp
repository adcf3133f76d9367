/*
 * Checks how a recording becomes a list. GeneralNumberText formats single floats the way the list
 * file shows them. BuildList turns a recording into table rows, with units, and file lines,
 * without units. WriteListFile writes those lines to disk, and the checks here cover its encoding,
 * line ends and failure handling. On a failed write, the old file must stay as it was and no stray
 * file may remain.
 */
#include "RecorderFixture.h"

#include "params/modFile.h"
#include "platform/RuntimeError.h"
#include "recorder/RecorderList.h"
#include "recorder/RecorderSources.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace RecorderList;

class RecorderListing : public RecorderFixture {
protected:
    // Channel 1 speed, channel 2 angle; 1 ms per sample, trigger at sample 10.
    static RecorderRecording recording()
    {
        RecorderRecording rec;
        rec.iCtrlWord = 7;
        rec.iPretrigger = 10;
        rec.iSource1 = 2;
        rec.iSource2 = 19;
        for (size_t i = 0; i < RecorderState::Samples; ++i) {
            rec.rRecReal1[i] = static_cast<float>(i) * 2.5f;
            rec.rRecReal2[i] = -static_cast<float>(i) / 3.0f;
        }
        return rec;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

TEST_F(RecorderListing, GeneralNumberTextOfSingles)
{
    // Values get at most seven significant digits, and beyond that an exponent of at least two
    // digits: 12345678 becomes 1.234568E+07. Magnitudes below 0.0001 also switch to exponent form.
    const std::pair<float, const char *> cases[] = {
        {0.0f, "0"}, {250.0f, "250"}, {-1.5f, "-1.5"}, {0.70724f, "0.70724"}, {1.0f / 3.0f, "0.3333333"},
        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},
        {-2.5e-8f, "-2.5E-08"}, {-32768.0f, "-32768"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(GeneralNumberText(value), QString::fromLatin1(text)) << value;
    // The decimal separator follows the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GeneralNumberText(-1.5f), QStringLiteral("-1,5"));
}

TEST_F(RecorderListing, ListRowsAndFileLines)
{
    const QDateTime written(QDate(2026, 12, 14), QTime(16, 5, 9));
    const ListContent list = BuildList(recording(), written);
    EXPECT_EQ(list.header1, QStringLiteral("Speed reference"));
    EXPECT_EQ(list.header2, QStringLiteral("Angle"));
    // There is one row per sample. A row's time is (i - pretrigger) ms, so sample 0 is at -10.000
    // ms and sample 99 at 89.000 ms. Row 98 shows 98 × 2.5 = 245 rpm.
    ASSERT_EQ(list.rows.size(), 100);
    EXPECT_EQ(list.rows[0][0], QStringLiteral("-10.000 ms"));
    EXPECT_EQ(list.rows[0][1], QStringLiteral("0 rpm"));
    EXPECT_EQ(list.rows[99][0], QStringLiteral("89.000 ms"));
    EXPECT_EQ(list.rows[98][1], QStringLiteral("245 rpm"));
    EXPECT_EQ(list.rows[3][2], QString::fromUtf8("-1 \u00B0"));

    ASSERT_EQ(list.lines.size(), 103);
    EXPECT_EQ(list.lines[0], QStringLiteral("Recorder List Output, written: ") + modFile::GeneralDateText(written));
    EXPECT_EQ(list.lines[1], QString());
    EXPECT_EQ(list.lines[2], QString::fromUtf8("Time[ms]\tSpeed reference[rpm]\tAngle[\u00B0]"));
    EXPECT_EQ(list.lines[3], QStringLiteral("-10.000\t0\t0"));
    EXPECT_EQ(list.lines[13], QStringLiteral("0.000\t25\t-3.333333"));
    EXPECT_EQ(list.lines[102], QStringLiteral("89.000\t247.5\t-33"));
}

TEST_F(RecorderListing, ChannelThatIsOffHasTheNameOfIndexZero)
{
    RecorderRecording rec = recording();
    rec.iSource2 = 0;
    rec.rRecReal2.fill(0.0f);
    const ListContent list = BuildList(rec, QDateTime::currentDateTime());
    // A channel that is off takes the name of source 0 and an empty unit in its column head.
    EXPECT_EQ(list.lines[2], QStringLiteral("Time[ms]\tSpeed reference[rpm]\tOff[]"));
    EXPECT_EQ(list.rows[5][2], QStringLiteral("0"));
}

TEST_F(RecorderListing, FileIsWrittenInTheCodePageWithCrLfAndReadsBackAsTheList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.txt"));
    // A longer file written beforehand proves that the new list replaces it completely rather than
    // overwriting its start.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();

    const ListContent list = BuildList(recording(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    WriteListFile(path, list.lines);
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains('x'));
    // The degree sign is written as the single Latin-1 byte 0xB0. Every line, including the last,
    // ends in CR LF.
    EXPECT_TRUE(bytes.contains("Time[ms]\tSpeed reference[rpm]\tAngle[\xB0]\r\n"));
    QStringList back = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Because the last line also ends in CR LF, splitting leaves one empty element at the end.
    EXPECT_EQ(back.takeLast(), QString());
    EXPECT_EQ(back, list.lines);
}

TEST_F(RecorderListing, FileThatCannotBeWrittenIsAnErrorAndKeepsNothingHalf)
{
    QTemporaryDir dir;
    // The folder does not exist, so the write fails with a RuntimeError and leaves no file of any
    // name in the directory.
    const QString path = dir.filePath(QStringLiteral("missing/rec.txt"));
    EXPECT_THROW(WriteListFile(path, {QStringLiteral("a")}), RuntimeError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(RecorderListing, AFullDiskIsAnErrorAndKeepsTheOldListByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.txt"));
    const QByteArray before = "an older list\r\n";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(before);
    old.close();

    const ListContent list = BuildList(recording(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // The file size is limited to 100 bytes, so the write runs out of room. The lambda returns 0
    // only for the expected device I/O error.
    const int result = runWithFileSizeLimit(100, [&] {
        try {
            WriteListFile(path, list.lines);
        } catch (const RuntimeError &e) {
            return e.number() == ErrNo::DeviceIO ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(result, 0) << "1: written without an error, 2: another error";
    EXPECT_TRUE(readFile(path) == before);
    // Hidden files are listed too, so no leftover file of the write can go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("rec.txt")});
}

} // namespace
