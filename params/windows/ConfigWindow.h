#pragma once

#include "params/windows/clsApplyObj.h"
#include "services/WindowRegistry.h"
#include "services/windows/ChildWindow.h"

#include <QString>
#include <QVector>
#include <cstdint>

// The contract of the seventeen configuration windows.
class ConfigWindow : public ChildWindow {
    Q_OBJECT
public:
    // Takes the parameter or object iCfgObj (-1: none) to edit: the window
    // fills itself, shows itself modeless in front and returns true. False:
    // the window did not take it; the caller unloads it and opens the generic
    // edit dialog instead.
    virtual bool DoConfig(int32_t &iCfgObj) = 0;

    // The window's title in the current language.
    QString Caption() const { return windowTitle(); }

    // The parameter of object index iObjIdx was lost or read: the controls
    // that show its value as it is follow, "not read" or the value
    // (modParamSet::FollowParamValue). Here the window's value rows and
    // lists; a window that shows a value elsewhere follows it itself.
    virtual void FollowParamValue(int16_t iObjIdx);

    // The writes of the window's Apply that the drive took (fApplied), from
    // controls that show still what was written (ConfigActions::Write): the
    // user's value is the drive's now. Each control bound to such a
    // parameter, all of whose writes were taken, shows it as the set holds
    // it and follows what the program reads from then on, as a value the
    // window filled; a window's own copies of values (WindowCopy) do so in
    // its override. A write refused, never sent or left in doubt leaves the
    // user's value (or "not read"), which a later loss leaves as well
    // (modParamSet::NotTaken), and other windows keep what their user typed.
    virtual void TakeApplied(const ApplyList &writes);
    // The window's Apply sends writes now (ConfigActions::Write): what the
    // user typed or chose in their controls is the window's write from here
    // on, and a loss of its value until it ends is that write left in doubt,
    // shown as "not read" (modParamSet::Sent). A window's own copies of values
    // (WindowCopy) are sent in its override.
    virtual void Sending(const ApplyList &writes);

protected:
    using ChildWindow::ChildWindow;

    // Fits the window to the rows its DoConfig filled (the parameters'
    // descriptions in place of the load texts) and shows it: a window not
    // shown yet is centred again at the size it shows with, as its load
    // centred it at the size of the load texts, so that it opens whole in
    // the main window.
    void ShowFitted();
};

// Parameter numbers, both ends included.
struct ParRange {
    int first;
    int last;
};

// The seventeen configuration windows in their fixed order, each with the
// parameter numbers it serves: the dispatcher gives a parameter to the first
// window that holds it.
extern WindowRegistry<ConfigWindow, QVector<ParRange>> gConfigWindows;
