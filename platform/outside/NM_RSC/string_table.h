// The generated table of a language library: texts sorted by id.
#pragma once

#include <cstddef>

struct StringEntry {
    int id;
    const char16_t* text;
};

extern const StringEntry kStringTable[];
extern const std::size_t kStringCount;
