// Copying a range of the displayed text without its markup: tags go (the body and pronunciation
// tags leave a line feed), hidden sections are left out and symbol escapes may become text.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

// Writes [start, start + length) into out (UTF-16 units for UTF-16 text, bytes otherwise),
// at most size - 1 units and a terminator; a length or size of 0 writes nothing. Returns the
// units written before the terminator.
std::uint32_t DicCopyText(const DicDisplay* display, void* out, std::uint32_t size,
                          std::uint32_t start, std::uint32_t length, int convertSymbols);
