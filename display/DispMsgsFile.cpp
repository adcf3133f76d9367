/*
 * Reads a message file of code and description pairs into a DispMsgs collection. Each line holds a
 * code, a tab and a description. LineReader hands the file over one line at a time from 64 KiB
 * blocks, ends lines at LF, CR or CR LF, and reports a line longer than MaxLineLength.
 * ReadDispMsgsFile converts each line from ANSI, drops comment lines and passes the rest to
 * ParseMsgLine. Any error is shown with the line number and ends the read with false.
 */
#include "display/DispMsgsFile.h"

#include "comm/CommWindows.h"
#include "platform/AnsiText.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QCoreApplication>
#include <QFile>

namespace DispMsgsFile {

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool isComment(const QString &line)
{
    return line.isEmpty() || line.startsWith(QLatin1Char('\t')) || line.startsWith(QLatin1Char(';'))
        || line.startsWith(QLatin1String("/*"));
}

// The file's lines one at a time, read in blocks so that no line longer
// than MaxLineLength is ever held whole.
class LineReader {
public:
    enum Result { Line, End, TooLong };

    explicit LineReader(QFile &file) : m_file(file) {}

    Result next(QByteArray &line)
    {
        line.clear();
        // A CR ending the last line sets m_skipLf, so the LF of a CR LF pair is dropped here, even
        // when it starts the next block. For "a\r\nb" this gives "a", then "b".
        if (m_skipLf && more() && m_block.at(m_pos) == '\n')
            ++m_pos;
        m_skipLf = false;
        bool any = false;
        while (more()) {
            const char c = m_block.at(m_pos++);
            any = true;
            if (c == '\n')
                return Line;
            if (c == '\r') {
                m_skipLf = true;
                return Line;
            }
            // A line of exactly MaxLineLength bytes still passes. Its next byte returns TooLong.
            if (line.size() == MaxLineLength)
                return TooLong;
            line.append(c);
        }
        // A last line without an end-of-line mark is still returned. End comes only when no byte
        // was left at all.
        return any ? Line : End;
    }

private:
    // True while a byte is left; reads the next block when needed.
    bool more()
    {
        if (m_pos < m_block.size())
            return true;
        m_block = m_file.read(BlockSize);
        m_pos = 0;
        // A read error is thrown instead of being taken for the end of the file.
        if (m_file.error() != QFileDevice::NoError)
            throw RuntimeError(ErrNo::DeviceIO, m_file.errorString());
        return !m_block.isEmpty();
    }

    static constexpr qint64 BlockSize = 64 * 1024;
    QFile &m_file;
    QByteArray m_block;
    qsizetype m_pos = 0;
    bool m_skipLf = false;
};

} // namespace

QString ProgramFolderFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/DispMsgs.txt");
}

// Cuts the text from the first ';' and splits the rest at its first tab. For "E01\tOver voltage ;
// x" the code is "E01" and the description is "Over voltage".
bool ParseMsgLine(const QString &sLine, QString &sCode, QString &sDescr)
{
    QString line = modDUtil::Trim(sLine);
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype comment = line.indexOf(QLatin1Char(';'));
    if (comment >= 0)
        line = modDUtil::RTrim(line.left(comment));
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        // On a line without a tab, OK skips the line; cancelling raises an error that ends the
        // reading.
        if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::ErrorReadingLine) + CrLf + line, Mb::OKCancel) == Mb::OK)
            return false;
        modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::ReadingTextFileCanceled));
    }
    sCode = line.left(tab);
    sDescr = line.mid(tab + 1);
    return true;
}

bool ReadDispMsgsFile(const QString &sPath, DispMsgs &colMsgs)
{
    // The collection is cleared first. After a failure it keeps only the entries read before the
    // error.
    colMsgs = DispMsgs();
    // Every line is counted, comments included, so the error message names the line's place in the
    // file.
    int lineNo = 0;
    try {
        if (!modDUtil::FileExists(sPath))
            modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::FileNotFound));
        QFile file(sPath);
        if (!file.open(QIODevice::ReadOnly))
            throw RuntimeError(ErrNo::PermissionDenied, file.errorString());
        LineReader reader(file);
        QByteArray bytes;
        for (LineReader::Result read = reader.next(bytes); read != LineReader::End; read = reader.next(bytes)) {
            ++lineNo;
            if (read == LineReader::TooLong)
                modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::LineTooLongMoreThan4096));
            const QString line = modDUtil::Trim(AnsiText::fromAnsi(bytes));
            if (isComment(line))
                continue;
            QString code;
            QString descr;
            if (ParseMsgLine(line, code, descr))
                colMsgs.add(code, clsDispMsgTag(code, descr));
        }
        return true;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ReadDispMsgsFile"), QStringLiteral("in Line ") + QString::number(lineNo));
        if (CommWindows *windows = CommWindows::instance())
            windows->ShowProgress(-1, QString());
        return false;
    }
}

} // namespace DispMsgsFile
