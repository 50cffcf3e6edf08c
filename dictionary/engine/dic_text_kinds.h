// Text kinds of dictionary ids and the small text utilities the database reader and the key
// builders share: reading a 2- or 4-byte number, swapping UTF-16 byte order, the value of a
// decimal prefix, the text after a tab, and the class of a text's first character.
#pragma once

#include <cstdint>

// Text kinds: 0 UTF-16, 2 single-byte Latin code page, 4 code page 949, 5 code page 936,
// 6 code page 950 (kinds 4 to 7 are double-byte).
enum DicTextKind : std::uint32_t {
    kDicKindUtf16 = 0,
    kDicKindLatin = 2,
    kDicKindCp949 = 4,
    kDicKindCp936 = 5,
    kDicKindCp950 = 6,
};

// Reads size (1, 2 or 4) bytes at data + *position and advances *position. With flag 0 the
// bytes are taken in reverse order (big-endian data); with any other flag as stored
// (little-endian data on the little-endian host).
std::uint32_t DicReadNumber(int flag, const std::uint8_t* data, std::uint32_t* position,
                            std::uint32_t size);

// Every unit's two bytes exchanged into out, terminated by two zero bytes. out needs as many
// units as in.
char16_t* DicSwapUtf16Order(char16_t* out, const char16_t* in);

// Value of the leading decimal digits; 0 when the text is null or does not start with a digit.
std::uint32_t DicDecimalPrefix(const char* text);

// Copies the text after the first TAB, or the whole text when there is none, into out
// (capacity in units, terminator included; a longer text is cut). Returns out.
char16_t* DicTextAfterTab(char16_t* out, std::uint32_t capacity, const char16_t* in);

// 1 for the double-byte kinds 4 to 7.
int DicIsDoubleByteKind(std::uint32_t kind);

// Text kind of an 8-bit database's dictionary id; 0 for ids the table does not name.
std::uint32_t DicTextKindOfId(std::uint32_t id);

// Class of a text's first character. Kind 2: letters (ASCII, the bytes 0x83 0x8A 0x8C 0x8E
// 0x9A 0x9C 0x9E 0x9F and 0xC0 up but 0xD7 and 0xF7) 0, digits 1, other 2. Kinds 4, 5, 6: a
// lead byte above 128 gives the code page's pair class, otherwise as kind 2 for ASCII.
// Kind 0: the script class of the first unit. A null text or any other kind gives 13.
std::uint32_t DicFirstCharClass(std::uint32_t kind, const void* text);

// 1 when the byte is a letter of the single-byte Latin kind (as DicFirstCharClass gives 0).
int DicIsLatinLetterByte(std::uint8_t byte);
