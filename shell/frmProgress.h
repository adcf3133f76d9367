#pragma once

#include "services/TextWindow.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of long drive transfers, driven by modMain::ShowProgress.
class frmProgress : public QDialog, public TextWindow {
    Q_OBJECT
public:
    explicit frmProgress(QWidget *parent = nullptr);

    QLabel *lblLabel = nullptr;
    QProgressBar *pgbProgress = nullptr;

protected:
    void SetCaptions() override;
};
