/*
 * Creates description files for test parameter sets in the application folder and supplies a
 * sample description text. From text, each "\n"-separated line is converted by AnsiText::toAnsi
 * and given a CRLF end, then a [CHECKSUM] section is appended. From bytes, the bytes are written
 * unchanged. Each object owns its path and deletes the file when destroyed.
 */
#include "DescriptionFiles.h"

#include "platform/AnsiText.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Truncate replaces a file left from an earlier run. The ASSERT macros return only from this
// helper, so the constructor still finishes and the failure is recorded for the running test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}
}

TestSetFile::TestSetFile(int setNo, const QString &text, const QString &checksumLine) : m_path(pathOf(setNo))
{
    // Only a null string selects the computed line. An empty but non-null string is written as an
    // empty checksum line.
    const QString check =
        checksumLine.isNull() ? QStringLiteral("CHECKSUM=%1").arg(checksumOf(text)) : checksumLine;
    // The sum covers text alone, so the "[CHECKSUM]" header and the checksum line lie outside it.
    // All three parts become CRLF lines, the last one included.
    writeFile(m_path, crlfBytes(text + QStringLiteral("\n[CHECKSUM]\n") + check));
}

TestSetFile::TestSetFile(int setNo, const QByteArray &bytes) : m_path(pathOf(setNo))
{
    writeFile(m_path, bytes);
}

TestSetFile::~TestSetFile()
{
    QFile::remove(m_path);
}

QByteArray TestSetFile::crlfBytes(const QString &text)
{
    QByteArray bytes;
    // Empty parts are kept: an empty text gives one "\r\n", and a text ending in "\n" gets a
    // trailing empty CRLF line.
    for (const QString &line : text.split(QLatin1Char('\n')))
        bytes += AnsiText::toAnsi(line) + "\r\n";
    return bytes;
}

int TestSetFile::checksumOf(const QString &text)
{
    int sum = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        for (const char c : AnsiText::toAnsi(line))
            sum ^= static_cast<unsigned char>(c);
    }
    return sum;
}

QString TestSetFile::pathOf(int setNo)
{
    // Set 900 gives "<application folder>/QLPar900.ini", with the number unpadded.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/QLPar") + QString::number(setNo) + QStringLiteral(".ini");
}

QString baseDescription(int setNo)
{
    // The text holds no checksum section, because the TestSetFile constructor appends it. Only
    // PARAMETERSETNUMBER takes setNo.
    return QStringLiteral(
               "; test set\n"
               "[GENERAL]\n"
               "FAMILY=Test family\n"
               "PARAMETERSETNUMBER=%1\n"
               "VERSION=7\n"
               "[LANGUAGES]\n"
               "Language0=Deutsch\n"
               "Language1=English\n"
               "[PARAMETERS]\n"
               "Number=1\n"
               "Name=MODE\n"
               "Type=1\n"
               "Minimum=0\n"
               "Maximum=5\n"
               "InitValue=2\n"
               "Unit=0\n"
               "Digits=0\n"
               "FunctionSet=2\n"
               "ConfigString=frmAccDec/1/2\n"
               "Number=5\n"
               "Name=N_MAX\n"
               "Type=3\n"
               "Minimum=0\n"
               "Maximum=9000\n"
               "InitValue=3000\n"
               "Unit=6\n"
               "Digits=0\n"
               "FunctionSet=-1\n"
               "Number=23\n"
               "Name=CTRL\n"
               "Type=31\n"
               "Minimum=0\n"
               "Maximum=5\n"
               "Number=120\n"
               "Name=FREQ\n"
               "Type=11\n"
               "Minimum=-1000\n"
               "Maximum=1000\n"
               "InitValue=500\n"
               "Unit=1\n"
               "Digits=2\n"
               "FunctionSet=-1\n"
               "[DESCRIPTIONS0]\n"
               "Parameter1=Betriebsart\n"
               "Parameter5=H\u00f6chstdrehzahl\n"
               "[DESCRIPTIONS1]\n"
               "Parameter1=Operating Mode\n"
               "Parameter5=Maximum Speed\n"
               "Parameter120=Frequency\n"
               "[PARAMETERFUNCTIONSETS0]\n"
               "SetNumber=2\n"
               "Set2Function=0 = Aus\n"
               "Set2Function=2 = Drehzahl\n"
               "Set2Function=5 = Lage\n"
               "SetNumber=0\n"
               "Set0Function=0 = Null\n"
               "[PARAMETERFUNCTIONSETS1]\n"
               "SetNumber=2\n"
               "Set2Function=0 = Off\n"
               "Set2Function=2 = Speed\n"
               "Set2Function=5 = Position\n"
               "SetNumber=0\n"
               "Set0Function=0 = Zero\n"
               "[RECORDER SELSTRINGS0]\n"
               "SelStringsCount=2\n"
               "SelString0=Aus\n"
               "SelString1=Drehzahl\n"
               "[RECORDER SELSTRINGS1]\n"
               "SelStringsCount=2\n"
               "SelString0=Off\n"
               "SelString1=Speed\n"
               "[PRINTTITLESTARTS]\n"
               "Title1=1\n"
               "Title2=100\n"
               "[PRINTTITLES0]\n"
               "Title1=Allgemein\n"
               "Title2=Motor\n"
               "[PRINTTITLES1]\n"
               "Title1=General\n"
               "Title2=Motor")
        .arg(setNo);
}
