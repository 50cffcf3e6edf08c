// The entry key and the two masking walks (inflection matching and plain matching).
#include "engine/dic_entry_mask.h"

#include "engine/dic_char_class.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_headword_rules.h"
#include "engine/dic_markup_tags.h"
#include "engine/dic_query_checks.h"
#include "engine/dic_search_text.h"
#include "engine/dic_string.h"
#include "engine/dic_text_kinds.h"
#include "engine/dic_wide_string.h"

#include <cstring>

namespace {

// Builds a search key from the current entry's headword and overwrites matches in the entry text
// with asterisks, in place and one per unit, so the text keeps its length. DicGetEntryKey trims
// the key, and DicMaskHeadword hands it to Masker, which walks the text through Wide for UTF-16 or
// Narrow for bytes. Attribute value 2 selects both the lower-casing of the key and inflection
// matching; the two must stay tied, since inflection matching compares the key with lower-cased
// text. The entry has to be loaded as formatted text first.
constexpr std::uint32_t kKeyUnits = kDicEntryKeyBytes / 2;

std::uint32_t ByteKind(std::uint32_t charset) {
    return (charset == 4 || charset == 5 || charset == 6) ? charset : 2;
}

template <typename Char>
Char Lower(Char c) {
    return (c >= Char('A') && c <= Char('Z')) ? Char(c + 32) : c;
}

// Character width and class of one text form.
struct Wide {
    using Char = char16_t;
    static std::uint32_t Width(const Char*, std::uint32_t) { return 1; }
    static std::uint32_t Class(const Char* p, std::uint32_t) { return DicScriptClass(*p); }
    static bool IsLetter(Char c) {
        return (c < 0x80 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) ||
               (c >= 0x80 && DicScriptClass(c) != kDicClassOther && DicScriptClass(c) != kDicClassDigit);
    }
};

struct Narrow {
    using Char = unsigned char;
    // Kinds 4 to 6 are double-byte: a byte of 0x81 or more leads a pair.
    static std::uint32_t Width(const Char* p, std::uint32_t kind) {
        // A lead byte right before the terminator counts as one byte, otherwise the walk would
        // step over the terminator and run past the text.
        return (kind >= 4 && p[0] >= 0x81 && p[1] != 0) ? 2 : 1;
    }
    static std::uint32_t Class(const Char* p, std::uint32_t kind) {
        return DicFirstCharClass(kind, p);
    }
    static bool IsLetter(Char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80; }
};

// Lengths and stems count units of Char, not characters, so a masked double-byte character becomes
// two asterisks. The key is borrowed, and it must not be empty: InflectionStem reads m_key[n - 1],
// and that index would wrap.
template <typename Form>
class Masker {
    using Char = typename Form::Char;

public:
    Masker(const Char* key, std::uint32_t kind, bool inflections)
        : m_key(key), m_kind(kind), m_inflections(inflections) {
        while (m_key[m_keyLength] != 0)
            ++m_keyLength;
        m_keyClass = Form::Class(key, kind);
    }

    // Each round leaves the current position, seeks a character of the key's class and tests for a
    // match there. The leading step moves the walk on when the test gives 0. In inflection mode it
    // also passes the ending left behind a masked stem, so tests fall on the starts of words.
    void Run(Char* p) {
        while (*p != 0) {
            p = m_inflections ? PastWord(p) : Step(p);
            p = NextOfClass(p);
            if (*p == 0)
                break;
            const std::uint32_t stem = m_inflections ? InflectionStem(p) : PlainStem(p);
            for (std::uint32_t i = 0; i < stem; ++i)
                p[i] = Char('*');
            p += stem;
        }
    }

private:
    // Past a tag or escape starting at p, else past one character.
    Char* Step(Char* p) const {
        if (*p == Char('%')) {
            int opening = 0;
            const std::uint32_t tag = DicFindMarkupTag(DicTagTable(), p, &opening, sizeof(Char) == 2);
            // An escape has no fixed length: it runs through its '?', or to the terminator when
            // there is none.
            if (tag == kDicTagEscape) {
                ++p;
                while (*p != 0 && *(p++) != Char('?')) {
                }
                return p;
            }
            if (tag != kDicNoTag)
                return p + DicTagTextLength(DicTagTable(), tag, opening);
        }
        return p + Form::Width(p, m_kind);
    }

    // '%' is excluded so that tags go through Step instead of being matched as text, and '*' so
    // that masked stretches do not count as part of a word.
    bool OfKeyClass(const Char* p) const {
        return *p != Char('%') && *p != Char('*') && Form::Class(p, m_kind) == m_keyClass;
    }

    // Passes the rest of the word and then one separator, tag or escape: in "cats and" it goes
    // from 'c' to 'a'.
    Char* PastWord(Char* p) const {
        while (*p != 0 && OfKeyClass(p))
            p += Form::Width(p, m_kind);
        return *p != 0 && !OfKeyClass(p) ? Step(p) : p;
    }

    Char* NextOfClass(Char* p) const {
        while (*p != 0 && !OfKeyClass(p))
            p = Step(p);
        return p;
    }

    // Compares exactly, case included, and may match inside a word: key "cat" masks the middle of
    // "locate". The terminator differs from every key unit, so the comparison stops there.
    std::uint32_t PlainStem(const Char* p) const {
        for (std::uint32_t i = 0; i < m_keyLength; ++i)
            if (p[i] != m_key[i])
                return 0;
        return m_keyLength;
    }

    // Lower-cased copy of the key length + 4 characters at p, terminated.
    void Window(const Char* p, Char* out) const {
        // Four characters beyond the key are enough for "ness", the longest suffix tested.
        std::uint32_t i = 0;
        for (; i < m_keyLength + 4 && p[i] != 0; ++i)
            out[i] = Lower(p[i]);
        out[i] = 0;
    }

    // Decides whether the text after a stem may be an ending. A non-letter, the terminator
    // included, passes as the end of the word. Otherwise only the beginning is compared, so "ings"
    // passes through "ing".
    static bool StartsSuffix(const Char* p) {
        static const char* const kSuffixes[] = {"s",  "d",  "es", "ed",   "ing", "er",
                                                "an", "en", "ness", "ism", "al", "ly"};
        if (!Form::IsLetter(*p))
            return true;
        for (const char* suffix : kSuffixes) {
            std::uint32_t i = 0;
            while (suffix[i] != 0 && p[i] == Char(suffix[i]))
                ++i;
            if (suffix[i] == 0)
                return true;
        }
        return false;
    }

    bool Matches(const Char* window, std::uint32_t count) const {
        for (std::uint32_t i = 0; i < count; ++i)
            if (window[i] != m_key[i])
                return false;
        return true;
    }

    std::uint32_t InflectionStem(const Char* p) const {
        Char window[kKeyUnits + 8];
        Window(p, window);
        const std::uint32_t n = m_keyLength;
        const Char last = m_key[n - 1];
        // The whole key is tried before the shortened forms: for key "bake", "baked" must give 4,
        // while the last test below would accept "ed" and give 3.
        if (Matches(window, n)) {
            // The second test serves keys in 'e' whose suffix shares that letter. With "bake" and
            // "baker" the rest "r" is no suffix, but "er" is, so 4 units are masked.
            if (StartsSuffix(window + n) || (last == Char('e') && n > 1 && StartsSuffix(window + n - 1)))
                return n;
        }
        // The forms below drop the last letter, which would leave nothing to compare for a
        // one-letter key.
        if (n < 2)
            return 0;
        // A 'y' changed to 'i' is masked with the stem: "carry" against "carries" gives "*****es".
        if (last == Char('y') && Matches(window, n - 1) && window[n - 1] == Char('i') &&
            StartsSuffix(window + n))
            return n;
        // A dropped 'e' is not counted: "bake" against "baking" gives "***ing".
        if (last == Char('e') && Matches(window, n - 1) && StartsSuffix(window + n - 1))
            return n - 1;
        return 0;
    }

    const Char* m_key;
    std::uint32_t m_kind;
    bool m_inflections;
    std::uint32_t m_keyLength = 0;
    std::uint32_t m_keyClass = 0;
};

template <typename Char>
std::uint32_t Length(const Char* s) {
    std::uint32_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// Start of the body after "%M" in the text, or null.
template <typename Char>
Char* BodyStart(Char* text) {
    for (Char* p = text; *p != 0; ++p) {
        if (p[0] == Char('%') && p[1] == Char('M'))
            return p + 2;
    }
    return nullptr;
}

// Expects out zeroed: when trimming leaves nothing, out[0] is still 0 after the empty copy, and
// the dictionary's first character is used instead.
void WideKey(const DicEngine* engine, char16_t* out) {
    const std::uint32_t id = engine->currentDictionaryId;
    char16_t headword[kKeyUnits + 1] = {};
    std::memcpy(headword, engine->currentEntry.headword, 2 * kKeyUnits);
    if (DicIsSpecialHeadword16(headword, id)) {
        DicWcsCopyN(out, headword, kKeyUnits - 1);
        return;
    }
    char16_t text[kKeyUnits];
    DicSearchText16(text, kKeyUnits, headword, 0);
    const char16_t* start = text;
    while (*start != 0 && !DicQueryCharAllowed16(id, DicScriptClass(*start), *start))
        ++start;
    std::uint32_t n = Length(start);
    while (n > 0 && !DicQueryCharAllowed16(id, DicScriptClass(start[n - 1]), start[n - 1]))
        --n;
    DicWcsCopyN(out, start, static_cast<int>(n));
    if (out[0] == 0)
        DicFirstCharOfDictionary(out, id, 0);
}

void ByteKey(const DicEngine* engine, char* out) {
    const std::uint32_t id = engine->currentDictionaryId;
    const std::uint32_t charset = engine->currentDatabase->charset;
    const int dbcs = charset >= 4 ? 1 : 0;
    char headword[kDicEntryKeyBytes] = {};
    std::memcpy(headword, engine->currentEntry.headword, kDicEntryKeyBytes - 1);
    if (DicIsSpecialHeadword8(headword, sizeof(headword), id)) {
        DicStrCopyN(out, headword, kDicEntryKeyBytes - 1);
        return;
    }
    char text[kDicEntryKeyBytes];
    DicSearchText8(text, sizeof(text), headword, 0, dbcs, 0);
    const std::uint32_t kind = ByteKind(charset);
    // Whole characters: a pair stays together at either end.
    std::uint32_t begin = 0;
    const std::uint32_t length = DicStrLen(text);
    std::uint32_t lastAllowedEnd = 0;
    bool started = false;
    // Pairs can be told apart only when reading forward, since a second byte may look like a first
    // one. The loop therefore notes the first allowed character and the end of the last one. If
    // only letters are allowed, "-ab-c-" gives begin 1 and end 5, hence "ab-c".
    for (std::uint32_t i = 0; i < length;) {
        const std::uint32_t width = dbcs && static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < length ? 2 : 1;
        const bool allowed = DicQueryCharAllowed8(id, DicFirstCharClass(kind, text + i), text + i) != 0;
        if (!started && allowed) {
            started = true;
            begin = i;
        }
        if (started && allowed)
            lastAllowedEnd = i + width;
        i += width;
    }
    const std::uint32_t n = started ? lastAllowedEnd - begin : 0;
    DicStrCopyN(out, text + begin, static_cast<int>(n));
    if (out[0] == 0)
        DicFirstCharOfDictionary(out, id, 1);
}

}  // namespace

DicStatus DicGetEntryKey(DicEngine* engine, void* out) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (out == nullptr)
        return kDicErrNullArgument;
    // Cleared before the entry check, so a call without an entry leaves an empty key.
    DicMemSet(out, 0, kDicEntryKeyBytes);
    const DicDatabase* db = engine->currentDatabase;
    if (db == nullptr)
        return kDicErrNoEntry;
    const bool lower = db->attribute[2] == 2;
    if (db->charset == 0) {
        auto* key = static_cast<char16_t*>(out);
        WideKey(engine, key);
        if (lower)
            DicWcsLowerAscii(key);
    } else {
        auto* key = static_cast<char*>(out);
        ByteKey(engine, key);
        if (lower)
            DicStrLowerAscii(key, db->charset >= 4 ? 1 : 0);
    }
    return kDicOk;
}

DicStatus DicMaskHeadword(DicEngine* engine) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    alignas(char16_t) unsigned char key[kDicEntryKeyBytes];
    if (DicStatus status = DicGetEntryKey(engine, key))
        return status == kDicErrNoEntry ? kDicErrNoEntry : status;
    const DicDatabase* db = engine->currentDatabase;
    const bool inflections = db->attribute[2] == 2;
    if (db->charset == 0) {
        auto* wideKey = reinterpret_cast<char16_t*>(key);
        if (wideKey[0] == 0)
            return kDicErrNullArgument;
        auto* text = reinterpret_cast<char16_t*>(engine->entryText);
        char16_t* body = BodyStart(text);
        // Going back 2 units puts the walk on the %M itself. Its first step then consumes the tag,
        // and the first word of the body still gets tested.
        if (body != nullptr)
            Masker<Wide>(wideKey, 0, inflections).Run(body - 2);
        return kDicOk;
    }
    if (key[0] == 0)
        return kDicErrNullArgument;
    unsigned char* text = engine->entryText;
    if (text[0] == 0)
        return kDicErrNoEntry;
    const std::uint32_t kind = ByteKind(db->charset);
    const std::uint32_t keyClass = DicFirstCharClass(kind, key);
    // A key starting with a character of either class masks nothing, and the call still succeeds.
    if (keyClass == kDicClassSingle80 || keyClass == kDicClassSymbol)
        return kDicOk;
    unsigned char* body = BodyStart(text);
    if (body != nullptr)
        Masker<Narrow>(key, kind, inflections).Run(body);
    return kDicOk;
}
