#pragma once

// The program's string table, compiled in from resources/strings.tsv:
// English texts at their ids, German texts at id + 2640, sorted by id.
namespace StringTable {

struct Entry {
    int id;
    const char *utf8;
};

extern const Entry entries[];
extern const int entryCount;

// The UTF-8 text of id, or nullptr when the table has none.
const char *find(int id);

} // namespace StringTable
