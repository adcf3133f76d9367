#include "shell/frmProgress.h"

#include "services/modVBLM_RTR.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmProgress::frmProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgress"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    lblLabel = new QLabel(this);
    pgbProgress = new QProgressBar(this);
    pgbProgress->setRange(0, 100);
    pgbProgress->setValue(0);
    pgbProgress->setMinimumWidth(280);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLabel);
    layout->addWidget(pgbProgress);
    SetCaptions();
    adjustSize();
}

void frmProgress::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(774));
    lblLabel->setText(modVBLM_RTR::GetText(776));
}
