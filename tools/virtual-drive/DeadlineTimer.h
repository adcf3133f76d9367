#pragma once

#include <QObject>

#include <cstdint>

class QSocketNotifier;

namespace vdrive {

// A single-shot timer to the microsecond, for pacing bytes on the line: a byte
// at 38400 baud lasts 0.29 ms, shorter than the millisecond steps of QTimer.
// Built on a monotonic timerfd watched by the event loop, so it never blocks.
class DeadlineTimer : public QObject
{
    Q_OBJECT
public:
    // Throws std::runtime_error when the system has no timer to give.
    explicit DeadlineTimer(QObject *parent = nullptr);
    ~DeadlineTimer() override;

    // Fires timeout() once, `delayNs` from now (at once for 0 or less).
    // Starting again replaces the pending expiry.
    void start(int64_t delayNs);
    void stop();
    bool isActive() const { return active_; }

signals:
    void timeout();

private:
    void onReadable();

    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    bool active_ = false;
};

}
