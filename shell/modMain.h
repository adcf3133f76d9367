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

// Drives the progress window: a percentage of 0 or more brings it to the
// front, shows it over the main window when hidden (hourglass pointer) and
// sets its bar, at most 100, and its caption when one is given; the same
// percentage again changes nothing else. A negative percentage hides it and
// restores the normal pointer.
void ShowProgress(int percent, const QString &caption = QString());

// The program's major and minor version, "1.0".
QString VersionText();
// Major and minor version and revision, "1.0 (Build 0)".
QString VersionBuildText();

// Builds the registry of the twelve online windows in its fixed order and
// loads each window hidden (it reads its saved position).
void GatherOnlineWindows();
// Builds the registry of the seventeen configuration windows in its fixed
// order; each window loads on its first use.
void GatherConfigWindows();

// The exit check, run whenever the main window is asked to close: saves the
// settings and unloads every online and configuration window; cancel = true
// keeps the program running.
void AppExit(bool &cancel);

} // namespace modMain
