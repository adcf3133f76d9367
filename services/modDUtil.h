#pragma once

#include "platform/RuntimeError.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

// The small routines every subsystem uses, and the program's one error report.
// Those that work on windows are in WindowHelpers.h, with the windows.
namespace modDUtil {

// Waits ms milliseconds while window events keep running (a local event loop
// quit by a timer; a negative ms returns at once, 0 lets events run once).
void Wait(int32_t ms);
// Pauses ms milliseconds with no event handled.
void Sleep(int32_t ms);
// One pass over pending events ("DoEvents").
void DoEvents();

int16_t BitMask(int16_t n);
QString HexStr(int64_t value, int nBytes, int valueBits = 32);
QString HexByteText(int64_t value);
QString HexWordText(int64_t value);
QVariant ArrayMin(const QVector<double> &values);
QVariant ArrayMax(const QVector<double> &values);
double RoundUp(double x);
// x rounded to the nearest whole number, ties to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);
bool Limit(double &value, double lower, double upper);
float Log10(double x);
void ShowWarning(const QString &message, const QString &title);

// The exception being handled, as number and text: a RuntimeError as it is,
// running out of memory as error 7 (ErrNo::OutOfMemory), any other exception
// as an invalid call. Call it inside a catch block.
RuntimeError CurrentError();

// The common error report. Call it inside a catch block: it reports the
// exception being handled (a RuntimeError with its number and text, or any
// other exception as one of ErrNo's run-time errors) as
//   "Error (<n>) in Module <procName>:" CR LF <text> [CR LF <extra>]
// in an OK/Cancel box with the exclamation icon; returns 1 (OK) or 2 (Cancel).
int ShowError(const QString &procName);
int ShowError(const QString &procName, const QVariant &extra);
// The same report for an error already caught into a value.
int ShowError(const QString &procName, int number, const QString &text,
              const QVariant &extra = QVariant());

// Raises the program's own error 10000 with message as its text.
[[noreturn]] void RaiseError(const QString &message);

// The text without the spaces before and after it (Trim) or after it
// (RTrim). Only spaces go: in the program's text files a leading TAB marks
// a comment line.
QString Trim(const QString &text);
QString RTrim(const QString &text);

void SetExtension(QString &path, const QString &ext);
bool FileExists(const QString &path, QString *errText = nullptr);

} // namespace modDUtil
