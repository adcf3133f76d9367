#include "platform/TermSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Ending[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends: the handler writes into [1], the notifier reads [0].
int s_pipe[2] = {-1, -1};
// Each signal's action before the handler took it over.
struct sigaction s_before[std::size(Ending)];
bool s_taken[std::size(Ending)] = {};

extern "C" void onTerm(int)
{
    // Only async-signal-safe calls here; errno belongs to the code the
    // signal interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TermSignal::TermSignal(QObject *parent) : QObject(parent)
{
    // Non-blocking both ways: a full pipe already holds the news, and the
    // reader empties it without waiting.
    if (::pipe2(s_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TermSignal::Drain);
    struct sigaction action = {};
    action.sa_handler = onTerm;
    sigemptyset(&action.sa_mask);
    // A read or write of the program interrupted by the signal goes on.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Ending); ++i) {
        s_taken[i] = ::sigaction(Ending[i], nullptr, &s_before[i]) == 0 && s_before[i].sa_handler != SIG_IGN
            && ::sigaction(Ending[i], &action, nullptr) == 0;
    }
}

TermSignal::~TermSignal()
{
    for (std::size_t i = 0; i < std::size(Ending); ++i) {
        if (s_taken[i])
            ::sigaction(Ending[i], &s_before[i], nullptr);
        s_taken[i] = false;
    }
    delete m_notifier;
    for (int &end : s_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void TermSignal::Drain()
{
    char bytes[16];
    while (::read(s_pipe[0], bytes, sizeof bytes) > 0) {
    }
    emit Received();
}
