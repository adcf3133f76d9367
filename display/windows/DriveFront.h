#pragma once

#include <QWidget>

// The picture of the drive's front (273 x 172 pixels): the housing with the
// window of the display panel, the labels of the two panel LEDs and the
// keypad. The panel and the LEDs themselves are placed on it as controls.
class DriveFront : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureWidth = 273;
    static constexpr int PictureHeight = 172;

    explicit DriveFront(QWidget *parent = nullptr);

signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
