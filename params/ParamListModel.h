#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

class clsParamSet;

// What the parameter list shows of a parameter set, apart from its widgets:
// the groups offered, the parameters listed for a range, and the row keys.
namespace ParamListModel {

// Item data of "All Parameters"; any other group carries its iStart.
inline constexpr int AllGroups = -1;

struct Group {
    QString text;
    int data;
};

struct Range {
    int16_t first;
    int16_t last;
};

struct Row {
    QString key;
    QString number;
    QString description;
    QString value;
};

// The key of a parameter's row: its object index in decimal followed by "o".
QString RowKey(int16_t iObjIdx);
// The object index a row key starts with; a key without a leading number is
// a run-time error.
int16_t ObjectOfRowKey(const QString &key);

// Print title i (1-based) holds a parameter the user may edit; False on any
// error. Maintenance mode widens this only through IsEditAbleParam itself.
bool GroupHasEditableParam(const clsParamSet &set, int i);

// "All Parameters", then every print title that has an editable parameter,
// each without the last character of its title.
QVector<Group> Groups(const clsParamSet &set);

// The parameter range of a group's item data; a print title that is gone is
// a run-time error.
Range RangeOf(const clsParamSet &set, int data);

// The rows of the parameters in range, in file order: those the user may
// edit, or every one in maintenance mode.
QVector<Row> Rows(const clsParamSet &set, Range range);

} // namespace ParamListModel
