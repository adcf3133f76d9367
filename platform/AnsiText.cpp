/*
 * Converts between text and single bytes of an ANSI code page, one character at a time, using the
 * CodePage tables in both directions. Each byte becomes exactly one QChar.
 */
#include "platform/AnsiText.h"

#include "platform/CodePage.h"

namespace AnsiText {

QString fromAnsi(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(CodePage::ansiToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray toAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair yields one byte: the low half is skipped and only the high surrogate is
        // mapped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(static_cast<char>(CodePage::unicodeToAnsi(c.unicode())));
    }
    return bytes;
}

} // namespace AnsiText
