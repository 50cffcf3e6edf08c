// Filters that take markup tags out of block text, for the plain headword and example text of
// the entry retrieval and the text extraction. Text is 8-bit or UTF-16 (wide); lengths are in
// bytes. Outputs need the input's length plus two bytes: a terminator is written after them.
#pragma once

#include <cstdint>

// One entry of a tag list: an opening and a closing form, each "%" and one to three further
// characters, zero-padded to 5 bytes (the layout of the display's tag table).
struct DicTagForm {
    char open[5];
    char close[5];
};
static_assert(sizeof(DicTagForm) == 10);

// Which forms DicFindTag matches.
inline constexpr int kDicTagClosing = 0;
inline constexpr int kDicTagOpening = 1;
inline constexpr int kDicTagEither = -1;

// Whether the text at a '%' continues as one of the list's forms: 1 with *index the first
// matching entry, else 0 and *index -1 (when index is given).
int DicFindTag(const void* text, const DicTagForm* list, std::uint32_t count, int wide, int* index,
               int which);

// Copies in without every matching tag (their content stays) and without LF characters.
// Returns the output length in bytes.
std::uint32_t DicStripTags(void* out, const void* in, std::uint32_t lengthBytes,
                           const DicTagForm* list, std::uint32_t count, int wide);

// Copies in without the sections that open with a tag of the list: from the opening tag of
// entry k through the next closing tag of entry k (an unclosed section runs to the end);
// LF characters go and a zero character ends the text. out may be in. Returns the output
// length in bytes.
std::uint32_t DicRemoveSections(void* out, const void* in, std::uint32_t lengthBytes,
                                const DicTagForm* list, std::uint32_t count, int wide);

// Plain text of a block's text: a copy with keepMarkup; otherwise without the tags %I/%i,
// %B/%b, %Z1/%z1 and %L05/%l05 (their content stays) and without the %L06 ... %l06 sections.
// *lengthBytes: in the input's length, out the output's.
std::uint32_t DicPlainBlockText(void* out, const void* in, std::uint32_t* lengthBytes, int wide,
                                int keepMarkup);
