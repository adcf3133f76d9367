#pragma once

#include <QColor>
#include <QWidget>

// A round indicator lamp. The program sets its lamp colour, once at load a
// second colour (the rim around the lamp), its visibility and its position;
// everything else about its look is ours.
class Led : public QWidget {
    Q_OBJECT
public:
    explicit Led(QWidget *parent = nullptr);

    QColor LampColor() const { return m_lamp; }
    void SetLampColor(const QColor &color);
    QColor SecondColor() const { return m_second; }
    void SetSecondColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_lamp;
    QColor m_second;
};
