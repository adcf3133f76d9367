#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

// A timer as the protocol engine drives it: an interval in milliseconds, an
// enabled flag and a tick. It ticks only while it is enabled and its
// interval is above 0, so interval 0 means off. Setting the interval of a
// running timer starts its count again.
class TimerControl {
public:
    virtual ~TimerControl() = default;

    int32_t Interval() const { return m_interval; }
    void setInterval(int32_t ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool Running() const { return m_enabled && m_interval > 0; }

    void setOnTimer(std::function<void()> handler) { m_onTimer = std::move(handler); }

protected:
    // Starts the count of a running timer again, or stops a timer that no
    // longer runs; Running() tells which.
    virtual void restartCount() = 0;
    // One tick, delivered to the handler while the timer runs.
    void tick();

private:
    int32_t m_interval = 0;
    bool m_enabled = false;
    std::function<void()> m_onTimer;
};

// The program's form of TimerControl over a QTimer on the user-interface
// thread.
class IntervalTimer : public TimerControl {
public:
    IntervalTimer();

protected:
    void restartCount() override;

private:
    QTimer m_timer;
};
