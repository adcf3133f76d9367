#include "shell/frmProgress.h"

#include "services/modVBLM_RTR.h"

#include <QEvent>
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
    pgbProgress->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLabel);
    layout->addWidget(pgbProgress);
    SetCaptions();
    adjustSize();
}

void frmProgress::ShowPercent(int percent)
{
    if (m_lastPaint.isValid() && m_lastPaint.hasExpired(MaxPaintDelayMs)) {
        pgbProgress->setValue(percent);
        PaintNow();
        return;
    }
    // The bar would repaint itself within setValue; enabled again, it asks
    // for a paint in the next pass instead.
    pgbProgress->setUpdatesEnabled(false);
    pgbProgress->setValue(percent);
    pgbProgress->setUpdatesEnabled(true);
}

void frmProgress::PaintNow()
{
    // Above any window opened meanwhile.
    raise();
    repaint();
}

bool frmProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pgbProgress && event->type() == QEvent::Paint)
        m_lastPaint.start();
    return QDialog::eventFilter(watched, event);
}

void frmProgress::hideEvent(QHideEvent *event)
{
    // Shown again, it is painted when mapped, not forced before.
    m_lastPaint.invalidate();
    QDialog::hideEvent(event);
}

void frmProgress::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::Progress));
    lblLabel->setText(modVBLM_RTR::GetText(TextId::ProgressColon));
}
