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
// watch-warning flag from the settings file gIniFile. A node address no
// drive can have (outside 1 to 127) gives node 1, and the user is told.
void GetIniData(QWidget *mainWindow);

// Writes the watch-warning flag, the serial settings, the main window's
// placement and the keys of every online window (in registry order) to the
// settings file gIniFile, in exactly that order. The first write that fails
// is reported once (askUser false: on standard error, with no dialog) and
// ends the writing; the file keeps what the last good write gave it.
void PutIniData(QWidget *mainWindow, const QVector<OnlineWindowKeys> &onlineWindows, bool askUser = true);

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
// Builds the registry of the seventeen configuration windows from the rows
// of ConfigWindowTable, in their order, with the parameters each serves, and
// registers the control-scheme hot spots that open them; each window loads
// on its first use.
void GatherConfigWindows();

// The exit check, run whenever the main window is asked to close. While a
// transfer with the drive is pending the user is told to stop communication
// first and cancel = true keeps the program running. Otherwise it saves the
// settings, stops communication, unloads every online and configuration
// window and releases the communication object.
void AppExit(bool &cancel);

// The program is ended from outside (SIGTERM: a logout, a shutdown; SIGINT:
// Ctrl+C in its terminal; SIGHUP: that terminal closed): the settings
// are written as the exit writes them, with no question and no dialog, and
// every event loop ends; the caller of the main loop then ends the program
// with EndProgram. Ignored while an exit is under way; during the start-up
// the program ends without writing the settings.
void SessionEnd();

// The end of the program once its settings are written: communication
// stopped, every online and configuration window unloaded and the
// communication object released. Running it again changes nothing.
void EndProgram();

// The start procedure: creates the main window, the parameter set, the
// registries and the communication object, shows the main window and
// connects to the drive at the saved node. An error is reported as "Main";
// the main window is then shown offline.
void Main();

// Creates the communication object gRS232 with an answer time-out of 100 ms.
void CreateRS232();

// Connects to the drive at node: unloads the configuration windows, hides
// the shown online windows, restarts the poll list with the status word and
// P999 and identifies the drive (force: reload its parameter set in any
// case). True when a drive was identified; the hidden windows are shown
// again then, lying on each other as they did. Errors reach the caller.
bool ConnectToNode(int32_t node, bool force);

// Starts communication and reads the device type P998 up to 11 times,
// blinking the communication lamp; no answer shows the no-communication
// dialog. A device type other than the loaded set, or force, loads its
// description file and reads every parameter value; the same set only
// writes the maintenance state to P997 again. Returns the new gOnline;
// errors end it silently.
bool IdentifyDrive(bool force);

// Shows the online windows that were open at the last exit ("_Visible"
// keys), or the display, terminal, control-scheme and parameter-list windows
// when none was, arranged from their sizes so that the display and the
// terminal show whole beside each other; a window of these whose position
// the settings file holds keeps it. The control scheme lies under the others.
void RestoreOnlineWindows();

// Lets the user choose the language again and brings the parameter texts,
// Qt's own texts, the online windows and the configuration chooser to it;
// the shown online windows keep lying on each other as they did.
void LanguageChanged();

// The text set of the description file for the user-interface language:
// 0 German, 1 any other.
int16_t QLParLanguage();

} // namespace modMain
