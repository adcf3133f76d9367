#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252 at the file boundary: description, parameter and list files
// are 8-bit text, the program works in QString.
namespace AnsiText {

QString fromAnsi(QByteArrayView bytes);
// A character Windows-1252 lacks becomes one '?' (a surrogate pair too).
QByteArray toAnsi(QStringView text);

} // namespace AnsiText
