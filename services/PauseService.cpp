/*
 * Holds the program's one pause service and supplies the clock form. instance creates the clock
 * form on first use, or again after install(nullptr), so a pause always has a service to go
 * through.
 */
#include "services/PauseService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

// Real time: a single-shot timer quits a local event loop.
class ClockPauses : public PauseService {
public:
    void Wait(int32_t ms) override
    {
        if (ms < 0)
            return;
        // Without an application there is no event to run.
        if (!QCoreApplication::instance()) {
            Sleep(ms);
            return;
        }
        if (ms == 0) {
            QCoreApplication::processEvents();
            return;
        }
        QEventLoop loop;
        // With loop as the context, the timer is dropped if the loop goes away first; PreciseTimer
        // asks for millisecond accuracy rather than a coarse timer.
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    void Sleep(int32_t ms) override
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

std::unique_ptr<PauseService> &installed()
{
    static std::unique_ptr<PauseService> service;
    return service;
}

} // namespace

PauseService &PauseService::instance()
{
    std::unique_ptr<PauseService> &service = installed();
    if (!service)
        service = std::make_unique<ClockPauses>();
    return *service;
}

void PauseService::install(std::unique_ptr<PauseService> service)
{
    installed() = std::move(service);
}
