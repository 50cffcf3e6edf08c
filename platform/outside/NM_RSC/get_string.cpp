// GetString of a language library. The returned text belongs to the library and stays valid
// while it is loaded; an id without a text gives an empty string, never null, since callers
// use the pointer as it is.
#include "string_table.h"

#include <algorithm>

extern "C" const char16_t* GetString(int id) {
    const StringEntry* end = kStringTable + kStringCount;
    const StringEntry* found = std::lower_bound(
        kStringTable, end, id, [](const StringEntry& entry, int key) { return entry.id < key; });
    return (found != end && found->id == id) ? found->text : u"";
}
