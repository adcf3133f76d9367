#pragma once

#include <QDialog>

class QLabel;

// The splash window of the start-up: the program's picture, the rights
// notice and the version. It exists only while the program starts.
class frmStart : public QDialog {
    Q_OBJECT
public:
    // Builds the window centred on the screen and shows the hourglass; the
    // start procedure shows it.
    explicit frmStart(QWidget *parent = nullptr);

    QLabel *imgBack = nullptr;
    QLabel *lblRights = nullptr;
    QLabel *lblVersion = nullptr;
};
