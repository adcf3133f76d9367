/*
 * Checks the string table from three sides. The sources must look texts up by name, never by a
 * literal number. The compiled table must answer every id of resources/strings.tsv in English and
 * German and give "Invalid Index" for any other id. The generator program must refuse a malformed
 * table without writing any output. readTable parses the same file the table is built from, so the
 * served texts are compared against their source.
 */
#include "services/globals.h"
#include "services/modVBLM_RTR.h"

#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// German texts are stored at their English id plus this offset, as the generator's output for id
// 102 at 2742 shows.
constexpr int GermanOffset = 2640;

// id -> (English, German) as the table file holds them.
QMap<int, QPair<QString, QString>> readTable()
{
    QMap<int, QPair<QString, QString>> table;
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/resources/strings.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        // Blank lines and lines starting with # are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Only rows with exactly four tab-separated fields go into the map: fields[0] is the id,
        // fields[2] the English text and fields[3] the German one; other rows are skipped.
        if (fields.size() == 4)
            table.insert(fields[0].toInt(), {fields[2], fields[3]});
    }
    return table;
}

// The code names every text it shows: a number in a text lookup says nothing
// to its reader.
TEST(StringTable, TheCodeNamesItsTexts)
{
    // Matches GetText( followed by optional spaces and a digit, such as "GetText( 12", while a
    // lookup by name such as GetText(TextId::InModule) does not match.
    const QRegularExpression bareNumber(QStringLiteral(R"(GetText\(\s*\d)"));
    int lookups = 0;
    QDirIterator it(QStringLiteral(CORVANE_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Build output and the tests themselves are left out of the scan.
        if (path.contains(QLatin1String("/build")) || path.contains(QLatin1String("/tests/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // Counting every lookup lets the final check fail when the scan found no sources at
            // all; otherwise an empty scan would pass.
            lookups += int(lines[i].count(QLatin1String("GetText(")));
            EXPECT_FALSE(bareNumber.match(lines[i]).hasMatch())
                << path.toStdString() << ":" << i + 1 << ": " << lines[i].toStdString();
        }
    }
    EXPECT_GT(lookups, 0);
}

TEST(StringTable, TheCompiledTableServesBothLanguagesAndMissesGiveInvalidIndex)
{
    // Ids the table has no text for.
    constexpr int32_t Unused = 5000, BelowTheFirst = 101, AnEnglishIdAsGerman = TextId::AboutCorvane + GermanOffset;
    const auto table = readTable();
    // Language 1 is English and 2 German, as the expected texts show.
    useLanguage(1);
    EXPECT_EQ(modVBLM_RTR::GetText(TextId::ErrorReportHead), QStringLiteral("Error ("));
    EXPECT_EQ(modVBLM_RTR::GetText(TextId::InModule), QStringLiteral(") in Module "));
    EXPECT_EQ(modVBLM_RTR::GetText(Unused), QStringLiteral("Invalid Index"));
    EXPECT_EQ(modVBLM_RTR::GetText(BelowTheFirst), QStringLiteral("Invalid Index"));
    useLanguage(2);
    EXPECT_EQ(modVBLM_RTR::GetText(TextId::ErrorReportHead), QStringLiteral("Fehler ("));
    EXPECT_EQ(modVBLM_RTR::GetText(TextId::InModule), QStringLiteral(") im Modul "));
    EXPECT_EQ(modVBLM_RTR::GetText(Unused), QStringLiteral("Invalid Index"));
    // The English ids are not served in German.
    EXPECT_EQ(modVBLM_RTR::GetText(AnEnglishIdAsGerman), QStringLiteral("Invalid Index"));
    // Every id of the table must have a text in both languages; the language is switched for each
    // lookup, so both texts come from the same id.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        useLanguage(1);
        const QString english = modVBLM_RTR::GetText(it.key());
        useLanguage(2);
        const QString german = modVBLM_RTR::GetText(it.key());
        EXPECT_NE(english, QStringLiteral("Invalid Index")) << it.key();
        EXPECT_NE(german, QStringLiteral("Invalid Index")) << it.key();
        // Escapes are decoded; everything else is served as written.
        if (!it->first.contains(QLatin1Char('\\'))) {
            EXPECT_EQ(english, it->first) << it.key();
        }
    }
    // English is restored for the tests that follow.
    useLanguage(1);
}

// One generator input, whether the generator accepts it and, for a refused table, a fragment its
// standard error must contain, such as the line number :2:.
struct GenCase {
    const char *table;
    bool accepted;
    const char *message;   // part of the error text, for a refused table
};

TEST(StringTable, TheGeneratorRefusesAMalformedTable)
{
    const GenCase cases[] = {
        {"# comment\n\n102\tAb\tA\\tB\\n\\\\\tC\\r\n", true, ""},
        {"102\tAb\tOnly English\n", false, ":1:"},
        {"102\tAb\tA\tB\n104\tCd\tA\tB\tC\n", false, ":2:"},
        {"x102\tAb\tA\tB\n", false, "not a number"},
        {"102\tAb\tA\tB\n102\tCd\tC\tD\n", false, "id 102 is given twice"},
        {"102\tAb\tA\tB\n104\tAb\tC\tD\n", false, "name Ab is given twice"},
        {"102\tA b\tA\tB\n", false, "no identifier"},
        {"102\t1Ab\tA\tB\n", false, "no identifier"},
        {"2640\tAb\tA\tB\n", false, "below 2640"},
        {"102\tAb\tA\\q\tB\n", false, "escape"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const GenCase &c : cases) {
        const QString in = dir.filePath(QStringLiteral("t.tsv"));
        const QString out = dir.filePath(QStringLiteral("t.cpp"));
        const QString names = dir.filePath(QStringLiteral("TextId.h"));
        // Outputs left by an earlier case are removed, so a refused case really shows that the
        // generator wrote nothing.
        QFile::remove(out);
        QFile::remove(names);
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.table);
        f.close();
        QProcess gen;
        gen.start(QStringLiteral(CORVANE_STRINGTABLE_GEN), {in, out, names});
        // The generator is given 30 seconds to finish.
        ASSERT_TRUE(gen.waitForFinished(30000));
        EXPECT_EQ(gen.exitCode() == 0, c.accepted) << c.table;
        if (c.accepted) {
            QFile result(out);
            ASSERT_TRUE(result.open(QIODevice::ReadOnly));
            const QByteArray source = result.readAll();
            // Escapes come out as octal: tab 011, newline 012, backslash 134 and carriage return
            // 015. The German text lands at 102 + 2640 = 2742.
            EXPECT_TRUE(source.contains("{102, \"A\\011B\\012\\134\"}")) << source.constData();
            EXPECT_TRUE(source.contains("{2742, \"C\\015\"}")) << source.constData();
            QFile header(names);
            ASSERT_TRUE(header.open(QIODevice::ReadOnly));
            // The header declares each row's name as a constant holding its id.
            EXPECT_TRUE(header.readAll().contains("inline constexpr int32_t Ab = 102;"));
        } else {
            EXPECT_TRUE(gen.readAllStandardError().contains(c.message)) << c.table;
            // A refused table leaves neither the source file nor the header behind.
            EXPECT_FALSE(QFile::exists(out));
            EXPECT_FALSE(QFile::exists(names));
        }
    }
}

} // namespace
