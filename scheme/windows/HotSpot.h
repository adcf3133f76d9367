#pragma once

#include <QWidget>

// A clickable area over a block of the control-scheme diagram (the
// window's imgHotSpot): invisible until the pointer is over it, then
// outlined, so the user sees which block opens what. A click of the left
// button emits Click.
class HotSpot : public QWidget {
    Q_OBJECT
public:
    HotSpot(int index, QWidget *parent = nullptr);

signals:
    void Click(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index;
    bool m_hover = false;
};
