// Turns the string table (resources/strings.tsv) into a C++ source at build
// time, so the program carries its texts without reading a file at run time.
//
// Each line: <id> TAB <English> TAB <German>; '#' lines and empty lines are
// comments; \n, \r, \t and \\ are escapes in the texts. The German text of id
// n is served at id n + 2640. Any malformed line stops the build with its
// line number, so a broken table never reaches the program.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long GermanOffset = 2640;

bool fail(const std::string &file, int lineNo, const std::string &why)
{
    std::cerr << file << ":" << lineNo << ": " << why << "\n";
    return false;
}

bool unescape(const std::string &in, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

// Every byte outside plain printable ASCII as a three-digit octal escape, so
// that no following character can extend an escape.
std::string cLiteral(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

bool readTable(const std::string &file, std::map<long, std::string> &texts)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail(file, 0, "cannot be read");
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t'))
            fields.push_back(field);
        if (line.back() == '\t')
            fields.emplace_back();
        if (fields.size() != 3)
            return fail(file, lineNo, "expected <id> TAB <English> TAB <German>");
        const std::string &idText = fields[0];
        if (idText.empty() || idText.size() > 5
            || !std::all_of(idText.begin(), idText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail(file, lineNo, "the id is not a number: " + idText);
        const long id = std::stol(idText);
        if (id >= GermanOffset)
            return fail(file, lineNo, "an English id must be below 2640");
        std::string english, german;
        if (!unescape(fields[1], english) || !unescape(fields[2], german))
            return fail(file, lineNo, "unknown escape (only \\n \\r \\t \\\\)");
        if (!texts.emplace(id, english).second || !texts.emplace(id + GermanOffset, german).second)
            return fail(file, lineNo, "id " + idText + " is given twice");
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: stringtable_gen <strings.tsv> <output.cpp>\n";
        return 2;
    }
    std::map<long, std::string> texts;
    if (!readTable(argv[1], texts))
        return 1;

    std::ostringstream out;
    out << "// Generated from strings.tsv at build time; edit the table, not this file.\n"
           "#include \"resources/stringtable/StringTable.h\"\n\n"
           "namespace StringTable {\n"
           "const Entry entries[] = {\n";
    for (const auto &[id, text] : texts)
        out << "    {" << id << ", " << cLiteral(text) << "},\n";
    out << "};\n"
           "const int entryCount = " << texts.size() << ";\n"
           "}\n";

    // Written only when the content changed, so an unchanged table rebuilds nothing.
    const std::string generated = out.str();
    {
        std::ifstream old(argv[2], std::ios::binary);
        std::stringstream oldText;
        oldText << old.rdbuf();
        if (old && oldText.str() == generated)
            return 0;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << generated;
    file.close();
    if (!file) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
