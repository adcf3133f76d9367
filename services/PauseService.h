#pragma once

#include <cstdint>
#include <memory>

// Every timed pause of the program goes through the installed pause service.
// The clock form, in force unless another is installed, waits on a timer in
// a local event loop (events keep running) or sleeps the thread (none do).
// A test of long schedules installs a form that lets the time pass on a clock
// of its own, so that pauses take no real time and end in an order the test
// decides.
class PauseService {
public:
    virtual ~PauseService() = default;

    // ms milliseconds pass while events keep running; a negative ms returns
    // at once, 0 lets pending events run once.
    virtual void Wait(int32_t ms) = 0;
    // ms milliseconds pass with no event handled.
    virtual void Sleep(int32_t ms) = 0;

    static PauseService &instance();
    // Installs service (nullptr puts the clock form back).
    static void install(std::unique_ptr<PauseService> service);
};
