#include "platform/TimerControl.h"

void TimerControl::setInterval(int32_t ms)
{
    m_interval = ms < 0 ? 0 : ms;
    restartCount();
}

void TimerControl::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    restartCount();
}

void TimerControl::tick()
{
    if (Running() && m_onTimer)
        m_onTimer();
}

IntervalTimer::IntervalTimer()
{
    // The answer time-out of 100 ms at 38400 baud covers only a few frame
    // times: coarse timers would stretch it noticeably.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
}

void IntervalTimer::restartCount()
{
    if (Running())
        m_timer.start(Interval());
    else
        m_timer.stop();
}
