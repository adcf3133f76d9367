#pragma once

#include "services/TextWindow.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The warning before a watch starts in the read/write window.
class frmWatchWarn : public QDialog, public TextWindow {
    Q_OBJECT
public:
    explicit frmWatchWarn(QWidget *parent = nullptr);

    // True only after OK; false whenever the dialog opens.
    bool fReturn = false;

    QLabel *lblMsg = nullptr;
    QCheckBox *chkNoShowAgain = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void SetCaptions() override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();
};
