// Symbol codes: characters a plain code page cannot hold (accented letters, phonetic symbols,
// superscript and subscript digits, part-of-speech labels) written as "%U<code>?" escapes in
// entries and headwords. This file turns codes into text, converts between the Unicode
// superscript/subscript digits and their escapes, strips escapes from text and folds the
// phonetic small capitals to ASCII capitals. Drawing symbol glyphs is the display's business.
#pragma once

#include <cstdint>

// Room a symbol text needs, terminator included, in units (UTF-16) or bytes (8-bit).
inline constexpr std::uint32_t kDicSymbolTextCapacity = 16;

// Writes the text of a symbol code in UTF-16 (eightBit 0) or 8-bit form (ASCII, with Korean
// labels and Greek letters in code page 949) and a terminator into output, which must hold
// kDicSymbolTextCapacity units; returns the length in units or bytes (0: no text). The Greek
// letters 151 to 160 and the labels need extended; the labels 176 to 204 and 389 also need
// labels.
std::uint32_t DicSymbolText(std::uint32_t code, void* output, int eightBit, int labels,
                            int extended);

// For a superscript or subscript digit (U+00B2, U+00B3, U+00B9, U+2070 to U+2079, U+2080 to
// U+2089) writes its escape ("%U161?" for U+2070; at most 8 units with the terminator) and
// returns 1; a null output only answers. Every other character gives 0.
int DicEscapeFromChar(char16_t* output, std::uint16_t c);

// Writes the Unicode digit of a superscript or subscript code (161 to 170, 254, 256 to 264)
// and a terminator; latin1 picks U+00B9, U+00B2, U+00B3 for the codes 162 to 164 instead of
// U+2071 to U+2073. For other codes only the terminator after the first unit is written.
void DicCharFromEscapeCode(char16_t* output, std::uint32_t code, int latin1);

// 1 for the escape codes of superscript and subscript digits.
int DicIsDigitSymbolCode(std::uint32_t code);

// Copies 8-bit text without its escapes, keeping those of superscript and subscript digits
// unchanged; under dbcs a lead byte and its trail byte are copied together, and a code page 949
// symbol character (class 8) is dropped. output needs as many bytes as input. Returns output.
char* DicStripEscapes8(char* output, const char* input, int dbcs);

// Copies UTF-16 text without its escapes: the escape of a superscript or subscript digit
// becomes the Unicode digit (latin1 as above), every other escape goes, and U+00B7, U+2219 and
// U+2022 are dropped. output needs as many units as input. Returns output.
char16_t* DicStripEscapes16(char16_t* output, const char16_t* input, int latin1);

// Writes the ASCII capital of a phonetic small capital (U+1D00 "A", U+0299 "B", ...) and a
// terminator; for any other character an empty string.
void DicFoldSmallCapital(char16_t* output, std::uint16_t c);

// Copies input to output (unless inPlace, where output is the text) and replaces each small
// capital by its ASCII capital. output needs as many units as input. Returns output.
char16_t* DicFoldSmallCapitals(char16_t* output, const char16_t* input, int inPlace);
