#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Adds parameter Pnumber to gParamSet: access type, raw value, decimals and
// unit, no function set, description in the current language.
void addFileParam(int number, int16_t type, int16_t value, const QString &description,
                  int16_t digits = 0, const QString &unit = QString());
// Adds the group title starting at parameter start to gParamSet.
void addPrintTitle(int start, const QString &title);

// Writes bytes to path as they are.
void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);
