/*
 * Finds the closing checksum of a description file and checks or rewrites it. Both examine and
 * withChecksum start from scan. scan splits the raw bytes into lines, stops at the first line that
 * reads [CHECKSUM] once spaces are trimmed and case is ignored, and XORs the bytes of every line
 * before it. examine then parses the number on the line after that marker. withChecksum rebuilds
 * the text with the computed value in that place and leaves the bytes before the marker's line end
 * and after the checksum line unchanged.
 */
#include "tools/desc-checksum/DescChecksum.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace DescChecksum {
namespace {

// One line as offsets into the content, so the text and its line end can be copied apart.
struct Line {
    std::size_t start;  // first byte of the text
    std::size_t length; // text without its line end
    std::size_t end;    // first byte after the line end
};

// Lines end in CR LF, or in a lone LF or CR, as a text reader takes them.
std::vector<Line> splitLines(const std::string &content)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t stop = pos;
        while (stop < content.size() && content[stop] != '\r' && content[stop] != '\n')
            ++stop;
        std::size_t next = stop;
        // A CR followed by an LF counts as one line end, while an LF after another LF starts a new
        // empty line. Example: "a\n\r" gives the line "a", then an empty line ended by the CR.
        if (next < content.size() && content[next] == '\r')
            ++next;
        if (next < content.size() && content[next] == '\n' && (next == stop || content[next - 1] == '\r'))
            ++next;
        if (next == stop && stop < content.size())
            ++next;
        lines.push_back({pos, stop - pos, next});
        pos = next;
    }
    return lines;
}

// Leading and trailing spaces only, then upper case, so " [checksum] " matches the marker.
std::string upperTrimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    for (char &c : trimmed)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return trimmed;
}

// Case is ignored and the key may sit anywhere on the line.
std::size_t findKey(const std::string &line)
{
    std::string upper = line;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("CHECKSUM=");
}

// The result of one pass that both examine and withChecksum work from.
struct Scan {
    std::vector<Line> lines;
    std::size_t marker; // index of the marker line, lines.size() when none
    int computed;
};

Scan scan(const std::string &content)
{
    Scan s{splitLines(content), 0, 0};
    s.marker = s.lines.size();
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const std::string text = content.substr(s.lines[i].start, s.lines[i].length);
        // Neither the marker nor any line after it is summed, so computed stays within 0 to 255.
        // Example: the lines "AB" and "[checksum]" give 0x41 ^ 0x42 = 3.
        if (upperTrimmed(text) == "[CHECKSUM]") {
            s.marker = i;
            break;
        }
        for (unsigned char c : text)
            s.computed ^= c;
    }
    return s;
}

}

Check examine(const std::string &content)
{
    const Scan s = scan(content);
    Check check;
    check.computed = s.computed;
    check.hasMarker = s.marker < s.lines.size();
    // A marker on the last line leaves stored empty.
    if (!check.hasMarker || s.marker + 1 >= s.lines.size())
        return check;
    const Line &line = s.lines[s.marker + 1];
    const std::string text = content.substr(line.start, line.length);
    const std::size_t key = findKey(text);
    if (key == std::string::npos)
        return check;
    // Nine is the length of "CHECKSUM=", so the number starts right after the key.
    const std::string number = text.substr(key + 9);
    char *end = nullptr;
    // strtol skips leading blanks and the loop skips trailing spaces. Example: "CHECKSUM= 42 "
    // gives 42, while "42x" or 70000 leaves stored empty.
    const long value = std::strtol(number.c_str(), &end, 10);
    while (*end == ' ')
        ++end;
    if (end != number.c_str() && *end == '\0' && value >= -32768 && value <= 32767)
        check.stored = static_cast<int>(value);
    return check;
}

std::string withChecksum(const std::string &content)
{
    const Scan s = scan(content);
    const std::string value = std::to_string(s.computed);
    // Without a marker, a whole closing section is appended. Example: "A" becomes
    // "A\r\n[CHECKSUM]\r\nCHECKSUM=65\r\n".
    if (s.marker == s.lines.size()) {
        std::string fixed = content;
        if (!fixed.empty() && fixed.back() != '\n' && fixed.back() != '\r')
            fixed += "\r\n";
        return fixed + "[CHECKSUM]\r\nCHECKSUM=" + value + "\r\n";
    }
    const Line &marker = s.lines[s.marker];
    std::string fixed = content.substr(0, marker.end);
    // A marker on the last line, with no line end, gets CR LF so the checksum line starts on a
    // line of its own.
    if (marker.end == marker.start + marker.length)
        fixed += "\r\n";
    if (s.marker + 1 >= s.lines.size())
        return fixed + "CHECKSUM=" + value + "\r\n";
    const Line &line = s.lines[s.marker + 1];
    const std::string text = content.substr(line.start, line.length);
    const std::size_t key = findKey(text);
    const std::string lineEnd = content.substr(line.start + line.length, line.end - line.start - line.length);
    // When the key is present, everything up to and including it keeps its case and only what
    // follows is replaced. A line without the key is replaced whole. The line's own line end is
    // kept, and CR LF is used if it had none.
    fixed += (key == std::string::npos ? std::string("CHECKSUM=") : text.substr(0, key + 9)) + value
        + (lineEnd.empty() ? "\r\n" : lineEnd);
    // Lines after the checksum line are copied unchanged.
    return fixed + content.substr(line.end);
}

}
