// Turns the string table (resources/strings.tsv) into a C++ source at build
// time, so the program carries its texts without reading a file at run time,
// and into the header of the texts' names, TextId::<name> = <id>, through
// which the code names a text.
//
// Each line: <id> TAB <name> TAB <English> TAB <German>; '#' lines and empty
// lines are comments; \n, \r, \t and \\ are escapes in the texts. The German
// text of id n is served at id n + 2640. Any malformed line stops the build
// with its line number, so a broken table never reaches the program.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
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

struct Text {
    std::string name;
    std::string english;
};

bool isIdentifier(const std::string &name)
{
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool readTable(const std::string &file, std::map<long, std::string> &texts, std::map<long, Text> &named)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail(file, 0, "cannot be read");
    std::set<std::string> names;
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
        if (fields.size() != 4)
            return fail(file, lineNo, "expected <id> TAB <name> TAB <English> TAB <German>");
        const std::string &idText = fields[0];
        if (idText.empty() || idText.size() > 5
            || !std::all_of(idText.begin(), idText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail(file, lineNo, "the id is not a number: " + idText);
        const long id = std::stol(idText);
        if (id >= GermanOffset)
            return fail(file, lineNo, "an English id must be below 2640");
        const std::string &name = fields[1];
        if (!isIdentifier(name))
            return fail(file, lineNo, "the name is no identifier (a letter, then letters and digits): " + name);
        if (!names.insert(name).second)
            return fail(file, lineNo, "the name " + name + " is given twice");
        std::string english, german;
        if (!unescape(fields[2], english) || !unescape(fields[3], german))
            return fail(file, lineNo, "unknown escape (only \\n \\r \\t \\\\)");
        if (!texts.emplace(id, english).second || !texts.emplace(id + GermanOffset, german).second)
            return fail(file, lineNo, "id " + idText + " is given twice");
        named.emplace(id, Text{name, english});
    }
    return true;
}

// A text as a comment: its first line, at most 60 characters.
std::string commentText(const std::string &text)
{
    std::string shown = text.substr(0, text.find_first_of("\r\n"));
    if (shown.size() > 60)
        shown = shown.substr(0, 57) + "...";
    return "\"" + shown + "\"";
}

// Written only when the content changed, so an unchanged table rebuilds nothing.
bool writeIfChanged(const std::string &path, const std::string &generated)
{
    {
        std::ifstream old(path, std::ios::binary);
        std::stringstream oldText;
        oldText << old.rdbuf();
        if (old && oldText.str() == generated)
            return true;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << generated;
    file.close();
    if (!file) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: stringtable_gen <strings.tsv> <output.cpp> <TextId.h>\n";
        return 2;
    }
    std::map<long, std::string> texts;
    std::map<long, Text> named;
    if (!readTable(argv[1], texts, named))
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

    std::ostringstream header;
    header << "// Generated from strings.tsv at build time; edit the table, not this file.\n"
              "#pragma once\n\n"
              "#include <cstdint>\n\n"
              "// The program's texts by name, each with its id in the string table:\n"
              "// modVBLM_RTR::GetText(TextId::<name>) gives the text in the current\n"
              "// language (the German text stands at the id + 2640).\n"
              "namespace TextId {\n";
    for (const auto &[id, text] : named)
        header << "inline constexpr int32_t " << text.name << " = " << id << ";  // " << commentText(text.english)
               << "\n";
    header << "}\n";

    return writeIfChanged(argv[2], out.str()) && writeIfChanged(argv[3], header.str()) ? 0 : 1;
}
