#pragma once

#include <cstdint>

// Where the communication object hands every value read, written or polled
// from the drive: the value router, which keeps the program's caches and
// the windows that show the value current. It sits above the communication
// object and is installed at start-up; without one the values reach no
// cache and no window.
class ValueRouter {
public:
    virtual ~ValueRouter() = default;

    // Routes one value of object.subIndex; for a parameter, value holds its
    // signed 16-bit reading afterwards. force routes a value equal to the
    // cached one.
    virtual void UpdateObject(int16_t object, int16_t subIndex, int32_t &value, bool force) = 0;
    // The drive answered a read or poll of object.subIndex without data
    // bytes, or a write of it went unanswered and is not read back: it gave
    // no value, and a value held for it is no longer the drive's.
    virtual void ValueNotGiven(int16_t /*object*/, int16_t /*subIndex*/) {}
    // Every try of a poll of object.subIndex went unanswered: the value held
    // is no longer known to be the drive's, yet the drive still owes it, and
    // the poll asks again in its next cycle.
    virtual void ValueNotAnswered(int16_t /*object*/, int16_t /*subIndex*/) {}
    // The program wrote value to object.subIndex and the drive took it, or
    // may have (its answer was lost): a command register acts on the write,
    // whatever it reads afterwards. A taken write's value is routed right
    // after.
    virtual void ValueWritten(int16_t /*object*/, int16_t /*subIndex*/, int32_t /*value*/) {}
    // Communication stopped: the drive found next may be another, so no
    // value held of the drive's state is its own any more.
    virtual void LinkStopped() {}
    // The drive restarted (a software reset it took, or may have): what the
    // program holds of its drive-profile objects is no longer the drive's.
    virtual void ProfileRestarted() {}

    static ValueRouter *instance();
    // Installs router; nullptr removes it.
    static void install(ValueRouter *router);
};
