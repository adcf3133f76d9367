#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QKeyEvent;
class QPushButton;
class QWidget;

// The button row of a small modal dialog: OK is the default button and runs
// okClick (a run-time error is reported with the name "cmdOK_Click"), Cancel
// closes the dialog with its answer untouched.
QDialogButtonBox *AddOkCancelButtons(QDialog &dialog, QPushButton *&ok, QPushButton *&cancel,
                                     std::function<void()> okClick);

// A child window is no dialog: the key handler of one with OK and Cancel
// buttons hands its keys here first. Enter clicks ok and Esc cancel; false
// for any other key, which the window handles as usual.
bool ClickOkCancelByKey(const QKeyEvent &event, QPushButton *ok, QPushButton *cancel);

// Esc in a child window with a Cancel (or Close) button clicks that button,
// as in a dialog: the Esc that no control of the window took for itself.
void CancelByEsc(QWidget &window, QPushButton *cancel);
// Enter in a child window with an OK button, as in a dialog: the Enter that
// no control of the window took for itself (a text box or a closed list
// passes it on) clicks the window's button that has the focus, else ok.
void OkByEnter(QWidget &window, QPushButton *ok);
