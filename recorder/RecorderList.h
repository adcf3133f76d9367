#pragma once

#include "recorder/RecorderState.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>

// The recorder's table view: the rows of the list and the lines of the
// recorder list file.
namespace RecorderList {

// The time of sample i relative to the trigger, in ms with three decimals in
// the user's number format ("-10.000"), at the base rate of the recording's
// parameter set (RecorderTimeBase).
QString SampleTimeText(int i, int16_t ctrlWord, int16_t pretrigger, int baseRate);

// A single-precision value as the general number text of the list file: up
// to seven significant digits, exponent form ("1.234568E+07", "1E-05") for
// very large and very small values, the user's decimal separator.
QString GeneralNumberText(float value);

// One row of the list view: time with " ms", the two formatted values.
using ListRow = std::array<QString, 3>;

struct ListContent {
    QString header1;           // name of channel 1's source
    QString header2;           // name of channel 2's source
    QVector<ListRow> rows;     // one per sample
    QStringList lines;         // the recorder list file, line by line
};

// The list view and list file of a recording, the file's first line dated
// written.
ListContent BuildList(const RecorderRecording &rec, const QDateTime &written);

// Writes lines to path in the 8-bit code page, each ended by CR LF. The file
// is replaced whole or not at all; a failure is a run-time error.
void WriteListFile(const QString &path, const QStringList &lines);

} // namespace RecorderList
