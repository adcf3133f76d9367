#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

class QWidget;

// The shell's routines of modMain.
namespace modMain {

// One online window as "PutIniData" stores it: the prefix of its keys (the
// window's name), its position and size in twips within the main window's
// client area, and whether it was open.
struct OnlineWindowKeys {
    QString name;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool visible = false;
};

// Reads the serial settings, the main window's placement (applied to
// mainWindow, which stays hidden), its state (gMainWindowState) and the
// watch-warning flag from the settings file gIniFile.
void GetIniData(QWidget *mainWindow);

// Writes the watch-warning flag, the serial settings, the main window's
// placement and the keys of every online window (in registry order) to the
// settings file gIniFile, in exactly that order.
void PutIniData(QWidget *mainWindow, const QVector<OnlineWindowKeys> &onlineWindows);

} // namespace modMain
