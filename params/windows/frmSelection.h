#pragma once

#include "services/TextWindow.h"

#include <QDialog>
#include <cstdint>

class QGroupBox;
class QListWidget;
class QPushButton;

// The modal list selection behind modWinUtil::SelectFromList: a list of
// texts, OK and Cancel.
class frmSelection : public QDialog, public TextWindow {
    Q_OBJECT
public:
    explicit frmSelection(QWidget *parent = nullptr);

    // The item data of the entry chosen with OK, a double click or Enter;
    // 0 from loading on, after Cancel and after the close box.
    int16_t iReturn = 0;

    QGroupBox *fraCfgOpt = nullptr;
    QListWidget *lstSelections = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void SetCaptions() override;

private:
    void cmdOK_Click();
};
