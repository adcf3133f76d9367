#include "platform/PrivateProfile.h"

#include "platform/AnsiText.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <cerrno>
#include <limits>
#include <optional>

namespace {

struct Lines {
    QList<QByteArray> lines;
    QByteArray eol = "\n";
    bool endsWithEol = true;
    // A UTF-8 byte-order mark an editor put before the first line: no part
    // of that line's section or key, and kept on rewrite.
    QByteArray byteOrderMark;
    // Why a file that is there could not be read (readError 0 when it was
    // read, or is missing).
    int readError = 0;
    QString readErrorText;
};

Lines readLines(const QString &filePath)
{
    Lines result;
    if (filePath.isEmpty())
        return result;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists()) {
            result.readError = ErrNo::PermissionDenied;
            result.readErrorText = file.errorString();
        }
        return result;
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.readError = ErrNo::DeviceIO;
        result.readErrorText = file.errorString();
        return result;
    }
    if (content.startsWith("\xEF\xBB\xBF")) {
        result.byteOrderMark = content.left(3);
        content.remove(0, 3);
    }
    if (content.isEmpty())
        return result;
    // A file that came from Windows keeps its CR LF line ends on rewrite.
    if (content.contains("\r\n"))
        result.eol = "\r\n";
    result.endsWithEol = content.endsWith('\n');
    result.lines = content.split('\n');
    if (result.endsWithEol)
        result.lines.removeLast();
    for (QByteArray &line : result.lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return result;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> sectionOf(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    const QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return AnsiText::fromAnsi(name.trimmed());
}

// The key name of a "key=value" line, or nothing for any other line.
std::optional<QString> keyOf(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return AnsiText::fromAnsi(t.left(eq).trimmed());
}

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Index of the first line of section (its header), or -1.
qsizetype findSection(const QList<QByteArray> &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

// One past the last line that belongs to the section starting at header.
qsizetype sectionEnd(const QList<QByteArray> &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && !sectionOf(lines[i]))
        ++i;
    return i;
}

qsizetype findKey(const QList<QByteArray> &lines, qsizetype header, qsizetype end, const QString &key)
{
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto name = keyOf(lines[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

int64_t leadingInteger(const QByteArray &value)
{
    const QByteArray t = value.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith('-');
    if (negative)
        ++i;
    int64_t result = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        const int digit = t[i] - '0';
        if (result > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        result = result * 10 + digit;
    }
    return negative ? -result : result;
}

// The text after "=" of key in section, blanks around it dropped; nothing
// when the file, the section or the key is missing.
std::optional<QByteArray> valueOf(const QString &section, const QString &key, const QString &filePath)
{
    const Lines file = readLines(filePath);
    const qsizetype header = findSection(file.lines, section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findKey(file.lines, header, sectionEnd(file.lines, header), key);
    if (line < 0)
        return std::nullopt;
    const QByteArray &text = file.lines[line];
    return text.mid(text.indexOf('=') + 1).trimmed();
}

} // namespace

namespace PrivateProfile {

int64_t GetInt(const QString &section, const QString &key, int64_t defaultValue, const QString &filePath)
{
    const std::optional<QByteArray> text = valueOf(section, key, filePath);
    return text ? leadingInteger(*text) : defaultValue;
}

std::optional<QString> GetString(const QString &section, const QString &key, const QString &filePath)
{
    const std::optional<QByteArray> text = valueOf(section, key, filePath);
    if (!text)
        return std::nullopt;
    return AnsiText::fromAnsi(*text);
}

bool WriteString(const QString &section, const QString &key, const QString &value, const QString &filePath,
                 std::optional<RuntimeError> *failure)
{
    const auto fail = [failure](int number, const QString &path, const QString &reason) {
        if (failure)
            *failure = RuntimeError(number, path + QStringLiteral(": ") + reason);
        return false;
    };
    if (failure)
        failure->reset();
    if (filePath.isEmpty())
        return false;
    const QFileInfo info(filePath);
    if (info.exists() && !info.isFile())
        return fail(ErrNo::PermissionDenied, filePath, qt_error_string(EISDIR));
    // A file nobody may write is read-only for the super-user as well.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite)))
        return fail(ErrNo::PermissionDenied, filePath, platformErrorText(ErrNo::PermissionDenied));
    if (!QDir().mkpath(info.absolutePath()))
        return fail(ErrNo::PathNotFound, info.absolutePath(), platformErrorText(ErrNo::PathNotFound));

    // Rewritten from what could be read, a file that cannot be read would
    // keep only this key.
    Lines file = readLines(filePath);
    if (file.readError != 0)
        return fail(file.readError, filePath, file.readErrorText);
    const QByteArray entry = AnsiText::toAnsi(key) + '=' + AnsiText::toAnsi(value);
    const qsizetype header = findSection(file.lines, section);
    if (header < 0) {
        file.lines.append('[' + AnsiText::toAnsi(section) + ']');
        file.lines.append(entry);
    } else {
        qsizetype end = sectionEnd(file.lines, header);
        const qsizetype line = findKey(file.lines, header, end, key);
        if (line >= 0) {
            file.lines[line] = entry;
        } else {
            // A new key goes after the section's last entry, before the blank
            // lines that separate it from the next section.
            while (end > header + 1 && file.lines[end - 1].trimmed().isEmpty())
                --end;
            file.lines.insert(end, entry);
        }
    }

    QByteArray content = file.byteOrderMark + file.lines.join(file.eol);
    if (file.endsWithEol || header < 0)
        content += file.eol;

    if (std::optional<RuntimeError> error = WholeFile::Write(filePath, content)) {
        if (failure)
            *failure = std::move(error);
        return false;
    }
    return true;
}

QString FilePath(const QString &fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return fileName;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + fileName;
}

} // namespace PrivateProfile
