#pragma once

#include "platform/TimerControl.h"

// A timer that ticks only when the test says so, and only while it runs.
class ManualTimer : public TimerControl {
public:
    int restarts = 0;  // count starts and restarts of a running timer
    void fire() { tick(); }

protected:
    void restartCount() override
    {
        if (Running())
            ++restarts;
    }
};
