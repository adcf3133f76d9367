/*
 * Turns a loaded parameter set into what the parameter list shows. Groups offers "All Parameters"
 * and the print titles that hold an editable parameter, each with item data that RangeOf turns
 * back into an inclusive parameter range; Rows then lists the parameters in that range. Row keys
 * carry the object index, which ObjectOfRowKey reads back.
 */
#include "params/ParamListModel.h"

#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modVBLM_RTR.h"

namespace ParamListModel {

namespace {
// The whole parameter number space of "All Parameters".
constexpr Range AllParameters{0, 999};

// Both range ends are inclusive, and maintenance mode also lists parameters that are not editable.
bool Listed(const clsParamTag &param, Range range)
{
    return param.iParNum() >= range.first && param.iParNum() <= range.last
           && (param.IsEditAbleParam() || gMaintMode);
}
}

QString RowKey(int16_t iObjIdx)
{
    return QString::number(iObjIdx) + QLatin1Char('o');
}

int16_t ObjectOfRowKey(const QString &key)
{
    // Reads an optional minus and the digits after it and ignores anything that follows, so "12o"
    // gives 12, while "o" or "-" leaves no number and is a type mismatch.
    qsizetype end = 0;
    if (end < key.size() && key.at(end) == QLatin1Char('-'))
        ++end;
    while (end < key.size() && key.at(end).isDigit())
        ++end;
    bool ok = false;
    const int value = key.left(end).toInt(&ok);
    if (!ok)
        throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
    if (value < INT16_MIN || value > INT16_MAX)
        throw RuntimeError(ErrNo::Overflow, platformErrorText(ErrNo::Overflow));
    return static_cast<int16_t>(value);
}

bool GroupHasEditableParam(const clsParamSet &set, int i)
{
    if (i < 1 || i > set.colPrintTitles().count())
        return false;
    const clsPrintTitleTag &title = set.colPrintTitles().at(i - 1);
    bool found = false;
    // Any editable parameter in the title's inclusive range makes the group count; a non-editable
    // match leaves found false and the search goes on.
    set.colParams().forEach([&](const std::shared_ptr<clsParamTag> &param) {
        if (!found && param->iParNum() >= title.iStart() && param->iParNum() <= title.iEnd())
            found = param->IsEditAbleParam();
    });
    return found;
}

QVector<Group> Groups(const clsParamSet &set)
{
    // The first entry is always "All Parameters", whether or not any title qualifies.
    QVector<Group> groups{{modVBLM_RTR::GetText(TextId::AllParameters), AllGroups}};
    for (int i = 1; i <= set.colPrintTitles().count(); ++i) {
        if (!GroupHasEditableParam(set, i))
            continue;
        const clsPrintTitleTag &title = set.colPrintTitles().at(i - 1);
        // The description files' titles carry one character more than the
        // list shows; the printout shows them whole.
        groups.append({title.sTitle().chopped(qMin<qsizetype>(1, title.sTitle().size())), title.iStart()});
    }
    return groups;
}

Range RangeOf(const clsParamSet &set, int data)
{
    if (data == AllGroups)
        return AllParameters;
    const clsPrintTitleTag &title = set.colPrintTitles().item(QString::number(data));
    return {title.iStart(), title.iEnd()};
}

QVector<Row> Rows(const clsParamSet &set, Range range)
{
    QVector<Row> rows;
    set.colParams().forEach([&](const std::shared_ptr<clsParamTag> &param) {
        if (Listed(*param, range))
            rows.append({RowKey(param->iObjIdx()), QString::number(param->iParNum()), param->sDescription(),
                         set.FormatedParamValue(param->iObjIdx())});
    });
    return rows;
}

} // namespace ParamListModel
