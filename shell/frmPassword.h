#pragma once

#include "services/TextWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the maintenance access code before maintenance mode is turned on.
class frmPassword : public QDialog, public TextWindow {
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    // True only after OK with the right code; false whenever the dialog opens.
    bool fRetVal = false;

    // The maintenance access code: key "MaintCode" of section "General
    // Settings" of the settings file, "-31829" when the key is missing or
    // does not read as a number other than 0. Read only, never shown.
    static QString MaintAccessCode();

    QLabel *Label1 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void SetCaptions() override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();
};
