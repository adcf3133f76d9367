/*
 * Finds a text by id with a binary search, which requires entries sorted by ascending id.
 */
#include "resources/stringtable/StringTable.h"

#include <algorithm>

namespace StringTable {

const char *find(int id)
{
    const Entry *end = entries + entryCount;
    const Entry *it = std::lower_bound(entries, end, id, [](const Entry &e, int key) { return e.id < key; });
    // A missing id lands on a larger id or on end, so nullptr is returned.
    return (it != end && it->id == id) ? it->utf8 : nullptr;
}

} // namespace StringTable
