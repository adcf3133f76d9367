#pragma once

#include <optional>
#include <string>

// The closing checksum of a parameter description file: the XOR of every
// byte of every line before the "[CHECKSUM]" line, line ends left out, kept
// in decimal after "CHECKSUM=" on the line that follows it.
namespace DescChecksum {

struct Check {
    bool hasMarker = false;
    int computed = 0;
    std::optional<int> stored; // none when the line after the marker holds no number
};

Check examine(const std::string &content);

// The content with the right checksum line; a file without the closing
// section gets one, written with CR LF as the file format wants.
std::string withChecksum(const std::string &content);

}
