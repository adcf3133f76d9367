#pragma once

#include "services/TextWindow.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The notice for a function the program does not offer yet.
class frmUC : public QDialog, public TextWindow {
    Q_OBJECT
public:
    explicit frmUC(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void SetCaptions() override;
};
