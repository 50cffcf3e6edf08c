// Character classifiers of the engine: the script class of a UTF-16 character and the class
// of a double-byte pair of code pages 949, 936 and 950.
#pragma once

#include <cstdint>

// Script classes. The code-page classifiers use the same numbers and add kDicClassSingle80 (the
// single byte 0x80 of code page 936) and kDicClassSymbol; kDicClassOther there means that the
// bytes form no valid pair.
enum DicScript : std::uint32_t {
    kDicClassLatin = 0,
    kDicClassDigitByte = 1,  // the byte classifiers' decimal digit (first-character class)
    kDicClassSingle80 = 2,
    kDicClassHangul = 3,
    kDicClassHan = 4,
    kDicClassKana = 5,
    kDicClassCyrillic = 6,
    kDicClassDigit = 7,
    kDicClassSymbol = 8,
    kDicClassArabic = 9,
    kDicClassThai = 10,
    kDicClassDevanagari = 11,
    kDicClassGreek = 12,
    kDicClassOther = 13,
};

std::uint32_t DicScriptClass(std::uint16_t c);
std::uint32_t DicClassifyCp949(std::uint8_t lead, std::uint8_t trail);
std::uint32_t DicClassifyCp936(std::uint8_t lead, std::uint8_t trail);
std::uint32_t DicClassifyCp950(std::uint8_t lead, std::uint8_t trail);
