#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, one above the other, that steps a value
// kept elsewhere (usually in the text box beside it): a click on the upper
// arrow is an up-click, on the lower arrow a down-click, and holding an
// arrow repeats its click. It never takes the focus, so a text box or graph
// keeps the keyboard while the user clicks it.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The arrows, for a test or a user's script to click.
    QToolButton *UpArrow() const { return m_up; }
    QToolButton *DownArrow() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

private:
    QToolButton *m_up;
    QToolButton *m_down;
};
