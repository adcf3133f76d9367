#pragma once

#include "display/DisplayModel.h"

#include <QWidget>

// The drive's four-digit panel: light grey, its lit elements drawn in black
// one-pixel lines at the positions of the drive's own panel. The drawing
// stays until the next one, so the panel repaints itself when uncovered.
class DisplayPanel : public QWidget {
    Q_OBJECT
public:
    explicit DisplayPanel(QWidget *parent = nullptr);

    // Replaces the drawing with these elements.
    void Draw(const QVector<DisplayModel::PanelElement> &elements);
    // Replaces the drawing with "not read" in grey: the drive did not give
    // what its panel shows.
    void ShowNotRead();
    const QVector<DisplayModel::PanelElement> &Elements() const { return m_elements; }
    bool ShowsNotRead() const { return m_notRead; }

signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QVector<DisplayModel::PanelElement> m_elements;
    bool m_notRead = false;
};
