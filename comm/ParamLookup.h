#pragma once

#include <cstdint>
#include <optional>

// What the communication object and the remote-mode commands need to know
// of the loaded parameter set, which sits above them: whether a parameter
// may only be written while the drive is OFF, and a parameter's cached
// value. The parameter set's side is installed at start-up.
class ParamLookup {
public:
    virtual ~ParamLookup() = default;

    // False for an object that is no parameter of the loaded set, and when
    // no set is loaded.
    virtual bool IsOffParam(int16_t object) const = 0;
    // The cached raw value of the parameter object, none while the program
    // does not know it (not read, read without data, a write of it left in
    // doubt); error 424 without a loaded set, 9 for an object that is no
    // parameter of it.
    virtual std::optional<int32_t> CachedValue(int16_t object) const = 0;

    // The installed lookup; without one, no parameter is an OFF parameter
    // and every cached value is error 424.
    static const ParamLookup &instance();
    // Installs lookup; nullptr removes it.
    static void install(const ParamLookup *lookup);
};
