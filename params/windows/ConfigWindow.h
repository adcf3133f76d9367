#pragma once

#include "services/WindowRegistry.h"
#include "services/windows/ChildWindow.h"

#include <QString>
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

protected:
    using ChildWindow::ChildWindow;
};

// The seventeen configuration windows in their fixed order.
extern WindowRegistry<ConfigWindow> gConfigWindows;
