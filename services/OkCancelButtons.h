#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;

// The button row of a small modal dialog: OK is the default button and runs
// okClick (a run-time error is reported with the name "cmdOK_Click"), Cancel
// closes the dialog with its answer untouched.
QDialogButtonBox *AddOkCancelButtons(QDialog &dialog, QPushButton *&ok, QPushButton *&cancel,
                                     std::function<void()> okClick);
