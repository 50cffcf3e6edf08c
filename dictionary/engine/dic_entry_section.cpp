// Section extraction on the raw body, before any formatting.
#include "engine/dic_entry_section.h"

#include "engine/dic_engine.h"
#include "engine/dic_entry_load.h"
#include "engine/dic_markup_tags.h"

namespace {

// Cuts one section out of a raw entry body, in bytes or UTF-16. DicExtractSection picks the
// character type and the closing character, SectionStart finds where the section begins, and
// Extract measures or copies from there. DicGetEntrySection reaches the same result from a result
// record by way of DicLoadEntryBody.
template <typename Char>
bool IsTag(const Char* p, char letter) {
    return p[0] == Char('%') && p[1] == Char(letter);
}

// Start of the section after its tag, or null when "%M" (or the end) comes first.
template <typename Char>
const Char* SectionStart(const Char* body, std::uint32_t section) {
    const char wanted = section == kDicSectionHeadword ? 'K' : 'P';
    for (const Char* p = body; *p != 0; ++p) {
        if (IsTag(p, 'M'))
            return nullptr;
        if (!IsTag(p, wanted))
            continue;
        p += 2;
        if (section == kDicSectionHeadword)
            return p;
        if (IsTag(p, 'M'))
            return p;  // empty pronunciation: the copy stops at once
        // One character after %P is skipped whatever it is, and Extract stops before the closing
        // one: with ']' as the end, "%P[abc]%M" gives "abc".
        return *p != 0 ? p + 1 : p;
    }
    return nullptr;
}

template <typename Char>
DicStatus Extract(const Char* body, bool dbcs, char16_t end, Char* out, std::uint32_t* size,
                  std::uint32_t section) {
    const Char* p = SectionStart(body, section);
    // Measuring reports the length without the terminator, copying reports it with one. For "abc"
    // a *size of 0 returns 3, so the copy needs 4; with 3 it yields "ab".
    const bool measure = *size == 0;
    const std::uint32_t room = measure ? 0 : *size - 1;
    std::uint32_t length = 0;
    // A null start, meaning no such section, skips the loop and leaves an empty text.
    while (p != nullptr && *p != 0 && !IsTag(p, 'M')) {
        if (section == kDicSectionHeadword && IsTag(p, 'P'))
            break;
        if (section == kDicSectionPhonetic && end != 0 && *p == Char(end))
            break;
        const std::uint32_t units = (sizeof(Char) == 1 && dbcs && *p >= 0x81 && p[1] != 0) ? 2 : 1;
        if (!measure) {
            // A pair that does not fit is left out whole: with room 3 and 2 bytes written, the
            // copy ends at 2.
            if (length + units > room)
                break;
            for (std::uint32_t i = 0; i < units; ++i)
                out[length + i] = p[i];
        }
        length += units;
        p += units;
    }
    if (measure) {
        *size = length;
        return kDicOk;
    }
    out[length] = 0;
    *size = length + 1;
    return kDicOk;
}

}  // namespace

// The result 0 makes Extract run on to %M. Three of the ids end in ']' only in UTF-16 databases.
char16_t DicPhoneticSectionEnd(std::uint32_t id, bool utf16) {
    if (id == 0 || id == 4 || id == 17 || (utf16 && (id == 0x600 || id == 0x702 || id == 0xB04)))
        return u']';
    if (id == 1 || id == 5)
        return u')';
    if (id == 256)
        return u'/';
    return 0;
}

DicStatus DicExtractSection(const void* body, bool utf16, bool dbcs, std::uint32_t dictionaryId,
                            void* output, std::uint32_t* size, std::uint32_t section) {
    // A null output is refused even for measuring, which writes nothing to it.
    if (output == nullptr || size == nullptr || body == nullptr)
        return kDicErrNullArgument;
    const char16_t end = DicPhoneticSectionEnd(dictionaryId, utf16);
    if (utf16)
        return Extract(static_cast<const char16_t*>(body), false, end,
                       static_cast<char16_t*>(output), size, section);
    return Extract(static_cast<const unsigned char*>(body), dbcs, end,
                   static_cast<unsigned char*>(output), size, section);
}

DicStatus DicGetEntrySection(DicEngine* engine, std::uint32_t dictionaryId,
                             const DicResultEntry* entry, void* output, std::uint32_t* size,
                             std::uint32_t section) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    // Needed before the call below, where a null output would mean formatting the entry instead of
    // extracting a section.
    if (output == nullptr || size == nullptr)
        return kDicErrNullArgument;
    return DicLoadEntryBody(engine, dictionaryId, entry, output, size, section);
}
