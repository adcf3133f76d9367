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
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 3)
            table.insert(fields[0].toInt(), {fields[1], fields[2]});
    }
    return table;
}

TEST(StringTable, EveryIdTheCodeUsesExistsInBothLanguages)
{
    const auto table = readTable();
    ASSERT_FALSE(table.isEmpty());
    const QRegularExpression call(QStringLiteral(R"(GetText\(\s*(\d+)\s*\))"));
    int usedIds = 0;
    for (const char *folder : {"shell", "comm", "params", "online", "motorcfg", "ctrlcfg"}) {
        QDirIterator it(QStringLiteral(CORVANE_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                for (const QRegularExpressionMatch &m : call.globalMatch(lines[i])) {
                    const int id = m.captured(1).toInt();
                    ++usedIds;
                    const auto entry = table.constFind(id);
                    EXPECT_TRUE(entry != table.constEnd() && !entry->first.isEmpty() && !entry->second.isEmpty())
                        << path.toStdString() << ":" << i + 1 << ": text " << id
                        << (id >= GermanOffset ? " is a German id; the code uses the English one" : " is missing in English or German");
                }
            }
        }
    }
    EXPECT_GT(usedIds, 0);
}

TEST(StringTable, TheCompiledTableServesBothLanguagesAndMissesGiveInvalidIndex)
{
    const auto table = readTable();
    useLanguage(1);
    EXPECT_EQ(modVBLM_RTR::GetText(1200), QStringLiteral("Error ("));
    EXPECT_EQ(modVBLM_RTR::GetText(1202), QStringLiteral(") in Module "));
    EXPECT_EQ(modVBLM_RTR::GetText(5000), QStringLiteral("Invalid Index"));
    EXPECT_EQ(modVBLM_RTR::GetText(101), QStringLiteral("Invalid Index"));
    useLanguage(2);
    EXPECT_EQ(modVBLM_RTR::GetText(1200), QStringLiteral("Fehler ("));
    EXPECT_EQ(modVBLM_RTR::GetText(1202), QStringLiteral(") im Modul "));
    EXPECT_EQ(modVBLM_RTR::GetText(5000), QStringLiteral("Invalid Index"));
    // The English ids are not served in German.
    EXPECT_EQ(modVBLM_RTR::GetText(2742), QStringLiteral("Invalid Index"));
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
    useLanguage(1);
}

struct GenCase {
    const char *table;
    bool accepted;
    const char *message;   // part of the error text, for a refused table
};

TEST(StringTable, TheGeneratorRefusesAMalformedTable)
{
    const GenCase cases[] = {
        {"# comment\n\n102\tA\\tB\\n\\\\\tC\\r\n", true, ""},
        {"102\tOnly English\n", false, ":1:"},
        {"102\tA\tB\n104\tA\tB\tC\n", false, ":2:"},
        {"x102\tA\tB\n", false, "not a number"},
        {"102\tA\tB\n102\tC\tD\n", false, "twice"},
        {"2640\tA\tB\n", false, "below 2640"},
        {"102\tA\\q\tB\n", false, "escape"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const GenCase &c : cases) {
        const QString in = dir.filePath(QStringLiteral("t.tsv"));
        const QString out = dir.filePath(QStringLiteral("t.cpp"));
        QFile::remove(out);
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.table);
        f.close();
        QProcess gen;
        gen.start(QStringLiteral(CORVANE_STRINGTABLE_GEN), {in, out});
        ASSERT_TRUE(gen.waitForFinished(30000));
        EXPECT_EQ(gen.exitCode() == 0, c.accepted) << c.table;
        if (c.accepted) {
            QFile result(out);
            ASSERT_TRUE(result.open(QIODevice::ReadOnly));
            const QByteArray source = result.readAll();
            EXPECT_TRUE(source.contains("{102, \"A\\011B\\012\\134\"}")) << source.constData();
            EXPECT_TRUE(source.contains("{2742, \"C\\015\"}")) << source.constData();
        } else {
            EXPECT_TRUE(gen.readAllStandardError().contains(c.message)) << c.table;
            EXPECT_FALSE(QFile::exists(out));
        }
    }
}

} // namespace
