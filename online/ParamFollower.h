#pragma once

#include <cstdint>

// A window that shows drive parameters among values of its own (the remote
// screens' settings, the ADC adjustment dialog): it shows what the set holds
// of the parameter of object index object, "not read" or its value, wherever
// the user has not typed one. A follower is told from its construction to
// its destruction, whichever registry, if any, loads the window: the value
// router reaches it without knowing the window.
class ParamFollower {
public:
    ParamFollower();
    virtual ~ParamFollower();
    ParamFollower(const ParamFollower &) = delete;
    ParamFollower &operator=(const ParamFollower &) = delete;

    virtual void FollowParamValue(int16_t object) = 0;

    // Tells every follower living now of object.
    static void TellAll(int16_t object);
};
