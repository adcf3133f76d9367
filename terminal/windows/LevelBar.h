#pragma once

#include <QWidget>

// A bar that shows a real value between a minimum and a maximum, filled from
// the bottom: the level of an analog input or output. A value beyond either
// end shows the bar empty or full.
class LevelBar : public QWidget {
    Q_OBJECT
public:
    explicit LevelBar(QWidget *parent = nullptr);

    double Min() const { return m_min; }
    double Max() const { return m_max; }
    double Value() const { return m_value; }
    // A range whose maximum is not above its minimum is a run-time error.
    void SetRange(double min, double max);
    void SetValue(double value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_min = 0.0;
    double m_max = 10.0;
    double m_value = 0.0;
};
