/*
 * Builds a widget of two stacked, auto-repeating arrow buttons whose clicks go out as the UpClick
 * and DownClick signals. The helper arrow makes each button. The constructor stacks the buttons
 * with no margins or gap, so between them they fill the widget's height.
 */
#include "platform/windows/SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// As the keyboard repeats a held key: a pause, then steady steps.
constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 80;

QToolButton *arrow(Qt::ArrowType type, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    button->setFocusPolicy(Qt::NoFocus);
    // Holding a button repeats its clicked signal, first after 400 ms and then every 80 ms, and
    // each repeat is one more UpClick or DownClick.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(RepeatDelayMs);
    button->setAutoRepeatInterval(RepeatIntervalMs);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setMinimumSize(16, 9);
    return button;
}

} // namespace

SpinButton::SpinButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_up = arrow(Qt::UpArrow, this);
    m_down = arrow(Qt::DownArrow, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::UpClick);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::DownClick);
}

QSize SpinButton::sizeHint() const
{
    return {16, 22};
}
