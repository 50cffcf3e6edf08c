// What kind of file a name is, as the list's item flags say it: the kind bits in the high word
// and one format bit in the low word, from the name's extension; and whether a list's filter
// takes it.
#pragma once

#include <windef.h>

namespace nm_list {

// The item flags of a file of this name; 0 for an extension the library does not know.
DWORD FileFlags(const WCHAR* name);

// Whether a list whose filter is `filter` shows a file with these flags. kFilterEveryFile takes
// every file, known or not.
bool FilterTakes(DWORD filter, DWORD fileFlags);

}  // namespace nm_list
