// Properties of a listed database, asked by dictionary id. Each maps the id, finds the
// database and returns 1402 when it is not listed; a null out pointer gives 1201, a bad
// engine 1200.
#pragma once

#include "engine/dic_types.h"

struct DicEngine;

// *out = 1 when the dictionary's database is listed, else 0 (and 1402).
DicStatus DicIsDatabaseOpen(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
// *out = 1 when the database has a word index (header flag 0x08).
DicStatus DicHasWordIndex(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
// *out = the charset code 0 to 7; 0xFF00 gives 4 and 0xFF01 gives 0 without a lookup; 8 is
// left in *out when the database is missing.
DicStatus DicGetCharset(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
// *out = the code page of the charset (1200, 65001, 1252, 1251, 949, 936, 950, 932); a code
// above 7 gives 1604; *out is 0 on failure.
DicStatus DicGetCodePage(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
// *out = attribute byte 1 to 4; 24, 26, 44 and 44 are left in *out when the database is
// missing.
DicStatus DicGetAttribute1(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
DicStatus DicGetAttribute2(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
DicStatus DicGetAttribute3(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
DicStatus DicGetAttribute4(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
// *out = the first value of the sub-table the id names; 0 on failure (also when the database
// has no such sub-table).
DicStatus DicGetSubTableValue(DicEngine* engine, std::uint32_t id, std::uint32_t* out);
// Copies the version text with its NUL into buffer, cut to capacity bytes (terminator
// included).
DicStatus DicGetVersionText(DicEngine* engine, std::uint32_t id, char* buffer,
                            std::uint32_t capacity);

// The "none" answer of DicGetBlockHeaderForm for a dictionary whose database is not listed.
inline constexpr std::uint32_t kDicNoBlockHeaderForm = 0xFFFFFFFF;
// The block header digit of the database, as the function result: 1201 for a null engine,
// 1200 for a bad one, kDicNoBlockHeaderForm when the database is not listed.
std::uint32_t DicGetBlockHeaderForm(DicEngine* engine, std::uint32_t id);

// *out = class of the text's first character in the id's charset: 8-bit characters 0 letter,
// 1 digit, 2 other; double-byte charsets 4 to 6 the code page's pair classes; UTF-16 the
// script classes; charsets 1, 3 and 7 give 13.
DicStatus DicClassifyText(DicEngine* engine, std::uint32_t id, const void* text,
                          std::uint32_t* out);

// 1 or 0; 0 also when the lookup fails.
int DicIsCharset(DicEngine* engine, std::uint32_t id, std::uint32_t charset);
int DicIsUtf16(DicEngine* engine, std::uint32_t id);
int DicIsMultiByte(DicEngine* engine, std::uint32_t id);
int DicIsAttribute1(DicEngine* engine, std::uint32_t id, std::uint32_t value);
int DicIsAttribute3(DicEngine* engine, std::uint32_t id, std::uint32_t value);

// 1 when the database's options text has exactly 9 characters and the ninth is not '0': every
// entry body then begins with a 4-byte prefix.
int DicHasEntryPrefix(DicEngine* engine, std::uint32_t id);
