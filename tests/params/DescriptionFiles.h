#pragma once

#include <QByteArray>
#include <QString>

// Description files of test sets (900 and up) in the program folder, where
// the parameter set looks for them; each one is removed when its object ends.
class TestSetFile {
public:
    // text: the file's lines separated by "\n"; they are written in
    // Windows-1252 with CRLF ends, followed by "[CHECKSUM]" and checksumLine
    // (a correct "CHECKSUM=<n>" when checksumLine is null).
    TestSetFile(int setNo, const QString &text, const QString &checksumLine = QString());
    // Bytes written as they are.
    TestSetFile(int setNo, const QByteArray &bytes);
    ~TestSetFile();
    TestSetFile(const TestSetFile &) = delete;
    TestSetFile &operator=(const TestSetFile &) = delete;

    const QString &path() const { return m_path; }

    // The file's 8-bit lines with CRLF ends.
    static QByteArray crlfBytes(const QString &text);
    // The XOR of every byte of the lines, the line ends left out.
    static int checksumOf(const QString &text);
    static QString pathOf(int setNo);

private:
    QString m_path;
};

// A small, valid description: P1 (function set 2), P5 (" rpm", 0
// decimals), P23 (no function set item) and P120 (" Hz", 2 decimals); both
// languages for descriptions, function sets, recorder sources and titles.
QString baseDescription(int setNo);
