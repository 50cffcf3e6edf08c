// Headword collation: every search over the sorted headword blocks and every comparison of two
// result entries orders keys in the order of their dictionary. The orders are code order with
// a few letters moved (Spanish, German, Vietnamese, Cyrillic, Nordic, Turkish), weight tables
// (Arabic, Persian, Devanagari), kana folding (Japanese) and a grouping of modern and old
// Hangul (Korean). A search only works in the order its database was sorted in.
#pragma once

#include <cstdint>

// Compares two zero-terminated keys (UTF-16, or 8-bit when eightBit is set) in the order of
// the dictionary id: -1, 0 or 1. A key that ends first is the smaller; a null key is smaller
// than any other, two nulls are equal. codePageTable is the engine's code page 949 table (the
// Korean 8-bit order looks characters up in it; null when the engine has none).
int DicCompareKeys(const void* a, const void* b, std::uint32_t dictionaryId, int eightBit,
                   const std::uint16_t* codePageTable);

// True when DicCompareKeys, for the id and key form, walks both keys position by position and
// decides at the first position whose two characters compare unequal, by those two characters
// alone (a character compares equal to itself; a key that ends first is the smaller). The
// sort of dic_key_sort.h reads such orders from a table of character pairs.
bool DicOrderIsUnitByUnit(std::uint32_t dictionaryId, int eightBit);

// Two entry locators by their entry numbers (the low 24 bits); the top byte is ignored.
int DicCompareLocators(std::uint32_t a, std::uint32_t b);

// The orders DicCompareKeys chooses from, by name (both keys non-null).
int DicCompareUnits(const char16_t* a, const char16_t* b);
int DicCompareBytes(const char* a, const char* b);
int DicCompareSpanish(const char16_t* a, const char16_t* b);
int DicCompareSpanish8(const char* a, const char* b);
int DicCompareGerman(const char16_t* a, const char16_t* b);
int DicCompareGerman8(const char* a, const char* b);
int DicCompareVietnamese(const char16_t* a, const char16_t* b);
int DicCompareCyrillic(const char16_t* a, const char16_t* b);
int DicCompareNordic(const char16_t* a, const char16_t* b);
int DicCompareTurkish(const char16_t* a, const char16_t* b);
int DicCompareArabic(const char16_t* a, const char16_t* b);
int DicComparePersian(const char16_t* a, const char16_t* b);
int DicCompareDevanagari(const char16_t* a, const char16_t* b);
int DicCompareJapanese(const char16_t* a, const char16_t* b);
int DicCompareKorean(const char16_t* a, const char16_t* b);
int DicCompareKorean8(const char* a, const char* b, const std::uint16_t* codePageTable);
