#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vdrive {

// What the drive needs of a parameter description file: the set number and,
// per parameter, its access type, limits and default. Texts are not read.
struct ParamInfo {
    int16_t type = 0;
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t initValue = 0;
};

struct DescriptionFile {
    int16_t parSetNo = 0;
    std::map<int, ParamInfo> params; // by parameter number

    // Throws std::runtime_error naming the file and line when the file cannot
    // be read or a number of [GENERAL] or [PARAMETERS] is not a 16-bit number.
    static DescriptionFile read(const std::string &path);
};

}
