/*
 * Wraps a monotonic timerfd in a QObject. start arms a one-shot relative expiry, and the socket
 * notifier wakes onReadable when the descriptor becomes readable. onReadable drains the expiry
 * count and emits timeout. active_ follows start, stop and each expiry.
 */
#include "tools/virtual-drive/DeadlineTimer.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>

namespace vdrive {

DeadlineTimer::DeadlineTimer(QObject *parent) : QObject(parent)
{
    fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error(std::string("timerfd_create: ") + std::strerror(errno));
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DeadlineTimer::onReadable);
}

DeadlineTimer::~DeadlineTimer()
{
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    ::close(fd_);
}

void DeadlineTimer::start(int64_t delayNs)
{
    // A zero expiry would disarm the timer: one nanosecond is "at once".
    const int64_t ns = std::max<int64_t>(1, delayNs);
    itimerspec expiry{};
    // Example: 1500000000 ns arms 1 s and 500000000 ns. it_interval stays zero, so the timer fires
    // only once.
    expiry.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    expiry.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    ::timerfd_settime(fd_, 0, &expiry, nullptr);
    active_ = true;
}

void DeadlineTimer::stop()
{
    const itimerspec disarmed{};
    ::timerfd_settime(fd_, 0, &disarmed, nullptr);
    active_ = false;
}

void DeadlineTimer::onReadable()
{
    uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
        return; // re-armed or stopped after it fired: nothing is due
    // Cleared before the signal, so a slot that restarts the timer leaves it active.
    active_ = false;
    emit timeout();
}

}
