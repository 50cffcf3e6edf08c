// Key builders of the Latin, Greek and Cyrillic dictionaries whose letters must not all fold
// to plain ASCII (Turkish dotless i, the Nordic vowels, n with tilde, d with stroke, sharp s),
// with their per-dictionary options, and the byte-text twins for code page 1252 databases.
// Each writes at most capacity units (bytes) into key, terminator included, and returns key.
#pragma once

#include <cstdint>

char16_t* DicDStrokeKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
char16_t* DicFoldedLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
char16_t* DicEnyeKey(char16_t* key, std::uint32_t capacity, const char16_t* text, std::uint32_t id);
char16_t* DicEuropeanKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                         std::uint32_t id);
char16_t* DicGreekKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
char16_t* DicCyrillicKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
char16_t* DicPunctLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                           std::uint32_t id);
char16_t* DicTurkishKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
char16_t* DicEnyeLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                          std::uint32_t id);
char16_t* DicNordicKey(char16_t* key, std::uint32_t capacity, const char16_t* text,
                       std::uint32_t id);
char16_t* DicSharpSKey(char16_t* key, std::uint32_t capacity, const char16_t* text);

// Byte text in code page 1252.
char* DicEnyeByteKey(char* key, std::uint32_t capacity, const char* text, std::uint32_t id);
char* DicEuropeanByteKey(char* key, std::uint32_t capacity, const char* text, std::uint32_t id);
char* DicEnglishByteKey(char* key, std::uint32_t capacity, const char* text);
char* DicLatin1ByteKey(char* key, std::uint32_t capacity, const char* text);
