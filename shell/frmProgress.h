#pragma once

#include "services/TextWindow.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// The progress window of long drive transfers, driven by modMain::ShowProgress.
class frmProgress : public QDialog, public TextWindow {
    Q_OBJECT
public:
    explicit frmProgress(QWidget *parent = nullptr);

    QLabel *lblLabel = nullptr;
    QProgressBar *pgbProgress = nullptr;

    // Shows a new percentage. The transfers report it between two
    // telegrams, where painting (about a millisecond on an X display) would
    // hold back the next request: the bar is painted in the program's next
    // pass of its event loop, which in a transfer is the wait for the next
    // answer, that request already on the line. When its last paint is more
    // than a tenth of a second old (no pass came meanwhile) the window is
    // painted at once, so it never stays behind for long.
    void ShowPercent(int percent);
    // Raises and paints the window now.
    void PaintNow();

    static constexpr int MaxPaintDelayMs = 100;

protected:
    void SetCaptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QElapsedTimer m_lastPaint;
};
