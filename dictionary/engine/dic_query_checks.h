// Which characters a query may hold, per dictionary: the search skips leading characters that
// cannot start a headword of the dictionary it searches.
#pragma once

#include <cstdint>

// UTF-16 query character c of script class cls (DicScriptClass) in dictionary id: 1 allowed,
// 0 not. '*' and '?' are always allowed.
int DicQueryCharAllowed16(std::uint32_t id, std::uint32_t cls, std::uint16_t c);

// 8-bit query character at bytes, of first-character class cls (DicFirstCharClass): 1 allowed,
// 0 not. '*' and '?' are always allowed.
int DicQueryCharAllowed8(std::uint32_t id, std::uint32_t cls, const char* bytes);
