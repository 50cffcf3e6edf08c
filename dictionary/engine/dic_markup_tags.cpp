// The tag table, the tag finder and the display-flag test of tag sections.
#include "engine/dic_markup_tags.h"

#include <cstring>

namespace {

// clang-format off
constexpr DicTagForm kTags[kDicTagCount] = {
    {"%U", "?"},     {"%F", ""},      {"%K", ""},      {"%P", ""},      {"%M", ""},
    {"%Y", "%y"},    {"%J", "%j"},    {"%O", "%o"},    {"%N", "%n"},    {"%R", "%r"},
    {"%G", "%g"},    {"%V", "%v"},    {"%H", "%h"},    {"%Z1", "%z1"},  {"%Z2", "%z2"},
    {"%Z4", "%z4"},  {"%W3", "%w3"},  {"%W4", "%w4"},  {"%S", "%s"},    {"%L01", "%l01"},
    {"%B", "%b"},    {"%I", "%i"},    {"%Z8", "%z8"},  {"%Z3", "%z3"},  {"%C1", "%c1"},
    {"%C2", "%c2"},  {"%C3", "%c3"},  {"%C4", "%c4"},  {"%W6", "%w6"},  {"%W7", "%w7"},
    {"%W8", "%w8"},  {"%W9", "%w9"},  {"%Z6", "%z6"},  {"%L02", "%l02"}, {"%L03", "%l03"},
    {"%L05", "%l05"}, {"%L08", "%l08"}, {"%T", "%t"},  {"%Z7", "%z7"},  {"%W5", "%w5"},
    {"%Q", "%q"},    {"%X", "%x"},    {"%L07", "%l07"}, {"%E", "%e"},   {"%A", "%a"},
    {"%D", "%d"},    {"%W1", "%w1"},  {"%W2", "%w2"},  {"%Z5", "%z5"},  {"%L04", "%l04"},
    {"%L06", "%l06"}, {"%L09", "%l09"}, {"%", "%"},
};
// clang-format on

// Whether text starts with form; stops at the first difference, so a terminator in text ends
// the comparison before anything after it is read.
template <typename Char>
bool StartsWith(const Char* text, const char* form) {
    // Tags 1 to 4 have an empty closing text. It must match nothing, not everything.
    if (form[0] == 0)
        return false;
    for (std::size_t i = 0; i < 5 && form[i] != 0; ++i) {
        // Going through unsigned char stops a form byte above 0x7F from turning into a large
        // UTF-16 value.
        if (text[i] != static_cast<Char>(static_cast<unsigned char>(form[i])))
            return false;
    }
    return true;
}

// Sets *opening only when a tag is found, so it relies on DicFindMarkupTag having cleared it
// first.
template <typename Char>
std::uint32_t FindTag(const DicTagForm* table, const Char* text, int* opening, bool wide) {
    if (text[0] != Char('%'))
        return kDicNoTag;
    // Among entries 0 to 51 of kTags no opening text begins another, so the first match is the
    // right one. Entry 52, a bare "%", would match every '%' and stays outside the loop.
    for (std::uint32_t t = 0; t < kDicNoTag; ++t) {
        if (!StartsWith(text, table[t].open))
            continue;
        // Reading text[2] is within bounds: "%U" has just matched, so the terminator can come no
        // earlier than there.
        if (t == kDicTagEscape && !wide && !(text[2] >= Char('0') && text[2] <= Char('9')))
            continue;
        *opening = 1;
        return t;
    }
    for (std::uint32_t t = 5; t < kDicNoTag; ++t) {
        if (StartsWith(text, table[t].close)) {
            *opening = 0;
            return t;
        }
    }
    return kDicNoTag;
}

}  // namespace

// The caller's array must have room for kDicTagCount entries.
void DicBuildTagTable(DicTagForm* table) {
    std::memcpy(table, kTags, sizeof(kTags));
}

const DicTagForm* DicTagTable() {
    return kTags;
}

// Accepts a null opening when the caller needs just the number, and a null position, which gives
// kDicNoTag.
std::uint32_t DicFindMarkupTag(const DicTagForm* table, const void* position, int* opening,
                               int wide) {
    int ignored = 0;
    int* out = opening != nullptr ? opening : &ignored;
    *out = 0;
    if (position == nullptr)
        return kDicNoTag;
    if (wide)
        return FindTag(table, static_cast<const char16_t*>(position), out, true);
    // Bytes are read as unsigned, so those above 0x7F compare correctly with the form bytes.
    return FindTag(table, static_cast<const unsigned char*>(position), out, false);
}

// With kTags the opening of "%L01" gives 4 and the closing of "%K" gives 0. A number past the
// table also gives 0.
std::uint32_t DicTagTextLength(const DicTagForm* table, std::uint32_t tag, int opening) {
    if (tag >= kDicTagCount)
        return 0;
    const char* text = opening ? table[tag].open : table[tag].close;
    return static_cast<std::uint32_t>(strnlen(text, 5));
}

int DicTagShown(std::uint32_t flags, std::uint32_t tag) {
    struct Bit {
        std::uint8_t tag;
        std::uint16_t bit;
    };
    // The bits do not follow the tag numbers: 1 and 2 are crossed, and 41 and 42 share 0x0400.
    // They therefore have to be looked up, not computed by a shift.
    static constexpr Bit kBits[] = {
        {1, 0x0002},  {2, 0x0001},  {3, 0x0004},  {4, 0x0010},  {37, 0x0020},
        {38, 0x0040}, {39, 0x0080}, {40, 0x0200}, {41, 0x0400}, {42, 0x0400},
        {43, 0x0800}, {44, 0x1000}, {45, 0x2000}, {46, 0x4000}, {47, 0x8000},
    };
    // These four tags stay hidden whatever the flags say, so they must be caught before the
    // general rule at the end.
    if (tag >= 48 && tag <= 51)
        return 0;
    for (const Bit& b : kBits) {
        if (b.tag == tag)
            return (flags & b.bit) != 0 ? 1 : 0;
    }
    // A tag without a bit of its own is shown as soon as one flag is set: tag 20 gives 1 under
    // 0x0001 and 0 under 0.
    return flags != 0 ? 1 : 0;
}
