/*
 * Reads a parameter description file line by line into a DescriptionFile. Section headers decide
 * how key=value lines are taken: [GENERAL] gives the set number, and [PARAMETERS] builds one
 * ParamInfo per parameter number. Other sections, comments and lines without "=" are skipped, and
 * reading stops at the [CHECKSUM] section. Every number goes through number16, which throws naming
 * the file and line.
 */
#include "tools/virtual-drive/DescriptionFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace vdrive {
namespace {

std::string upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Only spaces are trimmed: a TAB at the start marks a comment line.
std::string trimSpaces(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool endsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// errno is cleared so that an overflow reported by strtol is not mixed up with a leftover value.
// Surrounding spaces are allowed, but nothing else may follow the digits. Example: " 12 " gives
// 12, while "12a" and "40000" throw.
int16_t number16(const std::string &value, const std::string &where)
{
    const std::string text = trimSpaces(value);
    char *end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || n < -32768 || n > 32767)
        throw std::runtime_error(where + ": not a 16-bit number: '" + value + "'");
    return static_cast<int16_t>(n);
}

}

DescriptionFile DescriptionFile::read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot open");
    DescriptionFile file;
    std::string section;
    ParamInfo *current = nullptr;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline splits at LF only, so a CR LF line end leaves a CR to drop.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string text = trimSpaces(line);
        // Spaces are trimmed first, so a TAB after leading spaces still marks a comment.
        if (text.empty() || text[0] == '\t' || text[0] == ';' || text.rfind("/*", 0) == 0)
            continue;
        if (text[0] == '[') {
            const auto close = text.find(']');
            if (close == std::string::npos)
                continue;
            // Header names are trimmed and upper-cased, so "[ general ]" selects GENERAL. A line
            // with "[" but no "]" is skipped.
            section = upper(trimSpaces(text.substr(1, close - 1)));
            if (section == "CHECKSUM")
                break;
            continue;
        }
        const auto eq = text.find('=');
        if (eq == std::string::npos)
            continue;
        // Keys are compared upper-cased with trailing spaces dropped. The value keeps its spaces
        // for number16 to trim.
        std::string name = upper(text.substr(0, eq));
        name.erase(name.find_last_not_of(' ') + 1);
        const std::string value = text.substr(eq + 1);
        // Carried into any exception as file:line.
        const std::string where = path + ":" + std::to_string(lineNo);
        if (section == "GENERAL") {
            if (name == "PARAMETERSETNUMBER")
                file.parSetNo = number16(value, where);
        } else if (section == "PARAMETERS") {
            // The first ending that matches wins, as the program reads it.
            if (endsWith(name, "NUMBER")) {
                // A NUMBER key starts a parameter, and a repeated number resets that entry to
                // zeros. A pointer into the std::map stays valid as other entries are added. Keys
                // before the first NUMBER have no entry and are ignored.
                current = &file.params[number16(value, where)];
                *current = ParamInfo{};
            } else if (endsWith(name, "NAME") || endsWith(name, "EEPROMADR")) {
                continue;
            } else if (current && endsWith(name, "TYPE")) {
                current->type = number16(value, where);
            } else if (current && endsWith(name, "MINIMUM")) {
                current->minimum = number16(value, where);
            } else if (current && endsWith(name, "MAXIMUM")) {
                current->maximum = number16(value, where);
            } else if (current && endsWith(name, "INITVALUE")) {
                current->initValue = number16(value, where);
            }
        }
    }
    // Running out of lines sets eof and fail, which is the normal end; only bad means the read
    // itself failed.
    if (in.bad())
        throw std::runtime_error(path + ": read error");
    return file;
}

}
