// Tag filters over 8-bit and UTF-16 block text.
#include "engine/dic_block_filters.h"

namespace {

// Removes or recognises percent-sign markup in block text, with one set of templates serving both
// 8-bit and UTF-16 units. The exported functions cast the untyped buffers, turn byte lengths into
// units and back, and leave the matching to the templates. Both filters copy forward through a
// read index and a write index that never overtakes it, which is what lets one buffer be input and
// output. The plain-text path runs the two filters in turn: inline tags go first, then hidden
// sections are cut out of that result in place.
const DicTagForm kInlineTags[] = {{"%I", "%i"}, {"%B", "%b"}, {"%Z1", "%z1"}, {"%L05", "%l05"}};
const DicTagForm kHiddenSections[] = {{"%L06", "%l06"}};

// The bound of 5 is the size of a form's array, so a form that fills it without a terminator is
// not read past its end.
std::uint32_t FormLength(const char* form) {
    std::uint32_t length = 0;
    while (length < 5 && form[length] != '\0')
        ++length;
    return length;
}

// Whether text (at a '%', with `left` units up to the end) continues as form.
template <typename Char>
bool MatchesForm(const Char* text, std::uint32_t left, const char* form) {
    const std::uint32_t length = FormLength(form);
    // An empty or one-character form never matches, so a blank list entry cannot match everything;
    // the test against left keeps the loop below inside the text.
    if (length < 2 || length > left)
        return false;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (text[i] != static_cast<Char>(static_cast<unsigned char>(form[i])))
            return false;
    }
    return true;
}

template <typename Char>
int FindTag(const Char* text, std::uint32_t left, const DicTagForm* list, std::uint32_t count,
            int which) {
    if (text == nullptr || list == nullptr || left == 0 || text[0] != Char('%'))
        return -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (which != kDicTagClosing && MatchesForm(text, left, list[i].open))
            return static_cast<int>(i);
        if (which != kDicTagOpening && MatchesForm(text, left, list[i].close))
            return static_cast<int>(i);
    }
    return -1;
}

// The number of units up to the terminator, at most limit.
template <typename Char>
std::uint32_t Units(const Char* text, std::uint32_t limit) {
    std::uint32_t n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return n;
}

template <typename Char>
std::uint32_t StripTags(Char* out, const Char* in, std::uint32_t units, const DicTagForm* list,
                        std::uint32_t count) {
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < units;) {
        const int tag = FindTag(in + i, units - i, list, count, kDicTagEither);
        if (tag >= 0) {
            // Every pair of a list has forms of one length, so the opening form's length also
            // skips a closing tag.
            i += FormLength(list[tag].open);
            continue;
        }
        // A '%' that starts no listed tag is copied like any other character.
        if (in[i] != Char('\n'))
            out[written++] = in[i];
        ++i;
    }
    out[written] = 0;
    return written;
}

template <typename Char>
std::uint32_t RemoveSections(Char* out, const Char* in, std::uint32_t units, const DicTagForm* list,
                             std::uint32_t count) {
    // Cutting at the first zero here means no section search can run past it.
    units = Units(in, units);
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < units;) {
        // Only opening forms are looked for, so a closing tag without its opening stays in the
        // output as text.
        const int tag = FindTag(in + i, units - i, list, count, kDicTagOpening);
        if (tag < 0) {
            if (in[i] != Char('\n'))
                out[written++] = in[i];
            ++i;
            continue;
        }
        // For "a%L06b%l06c" the tag is found at i = 1, the search starts at j = 5 and stops at 6,
        // and i becomes 10, leaving "ac". Sections do not nest: the first closing tag ends the
        // section.
        std::uint32_t j = i + FormLength(list[tag].open);
        while (j < units && !MatchesForm(in + j, units - j, list[tag].close))
            ++j;
        i = j < units ? j + FormLength(list[tag].close) : units;
    }
    out[written] = 0;
    return written;
}

}  // namespace

int DicFindTag(const void* text, const DicTagForm* list, std::uint32_t count, int wide, int* index,
               int which) {
    // A tag has at most four characters; the text's terminator ends a shorter match.
    int found = -1;
    if (wide) {
        // Measuring at most 4 units avoids scanning the whole text for one tag.
        const auto* units = static_cast<const char16_t*>(text);
        found = units == nullptr ? -1 : FindTag(units, Units(units, 4), list, count, which);
    } else {
        const auto* bytes = static_cast<const char*>(text);
        found = bytes == nullptr ? -1 : FindTag(bytes, Units(bytes, 4), list, count, which);
    }
    if (index != nullptr)
        *index = found;
    return found >= 0 ? 1 : 0;
}

std::uint32_t DicStripTags(void* out, const void* in, std::uint32_t lengthBytes,
                           const DicTagForm* list, std::uint32_t count, int wide) {
    if (wide) {
        // Halving drops an odd last byte, and doubling the unit count returns bytes again.
        return 2 * StripTags(static_cast<char16_t*>(out), static_cast<const char16_t*>(in),
                             lengthBytes / 2, list, count);
    }
    return StripTags(static_cast<char*>(out), static_cast<const char*>(in), lengthBytes, list,
                     count);
}

std::uint32_t DicRemoveSections(void* out, const void* in, std::uint32_t lengthBytes,
                                const DicTagForm* list, std::uint32_t count, int wide) {
    if (wide) {
        return 2 * RemoveSections(static_cast<char16_t*>(out), static_cast<const char16_t*>(in),
                                  lengthBytes / 2, list, count);
    }
    return RemoveSections(static_cast<char*>(out), static_cast<const char*>(in), lengthBytes, list,
                          count);
}

std::uint32_t DicPlainBlockText(void* out, const void* in, std::uint32_t* lengthBytes, int wide,
                                int keepMarkup) {
    std::uint32_t length = *lengthBytes;
    // This branch keeps LF and zero characters too, so the length stays unchanged.
    if (keepMarkup) {
        auto* dst = static_cast<unsigned char*>(out);
        const auto* src = static_cast<const unsigned char*>(in);
        for (std::uint32_t i = 0; i < length; ++i)
            dst[i] = src[i];
        dst[length] = 0;
        if (wide)
            dst[length + 1] = 0;
    } else {
        length = DicStripTags(out, in, length, kInlineTags, 4, wide);
        // The length passed on is the first filter's result, already in bytes.
        length = DicRemoveSections(out, out, length, kHiddenSections, 1, wide);
    }
    *lengthBytes = length;
    return length;
}
