#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <optional>

// One pending write of a configuration window's apply. Every entry this
// program makes writes two bytes at sub-index 0.
class clsApplyObj {
public:
    int16_t iObjIdx = 0;
    int16_t iSubIdx = 0;
    int16_t iLength = 2;
    int32_t iValue = 0;
    // Written by modMain::DoApply; a list handed over again writes only the rest.
    bool fApplied = false;
    // The input control the value came from; it gets the focus when its
    // value is refused. Guarded: a window may go away during the writes.
    QPointer<QWidget> objControl;
    // What the value was gathered from, set by the adders: what objControl
    // showed then, and the value the program held of the parameter (none:
    // not read). DoApply compares them with the present before each write.
    QVariant shownWhenGathered;
    std::optional<int16_t> heldWhenGathered;
};

// The writes of one apply, in the order they were added.
using ApplyList = QList<clsApplyObj>;
