#pragma once

#include "params/windows/ConfigWindow.h"
#include "scheme/CtrlSchemeModel.h"

#include <QString>
#include <QVector>
#include <functional>

// A configuration window as the program knows it: its registry key (its
// class name), how to load it, the parameter numbers it serves and the
// control-scheme hot spots that open it.
struct ConfigWindowRow {
    QString key;
    std::function<ConfigWindow *()> load;
    QVector<ParRange> parameters;
    QVector<CtrlSchemeModel::HotSpotTarget> hotSpots;
};

// The one place that joins each configuration window to the program: a
// window is added with its row. The start-up registers the rows in their
// order, the order the configuration chooser lists them in and the
// dispatcher walks: a parameter goes to the first row that holds it.
namespace ConfigWindowTable {

const QVector<ConfigWindowRow> &Rows();

} // namespace ConfigWindowTable
