// The genre names of the ID3v1 genre byte, as extended by Winamp (indexes 0 to 147). ID3 tags
// and MP4 items name genres by these indexes.
#pragma once

#include <windows.h>

namespace tunora {

inline constexpr size_t kId3GenreCount = 148;

// The name of genre index, or null for an index outside the list.
const WCHAR* Id3GenreName(size_t index);

}  // namespace tunora
