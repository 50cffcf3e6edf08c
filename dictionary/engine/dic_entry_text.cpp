// Plain text and example runs of the formatted entry.
#include "engine/dic_entry_text.h"

#include "engine/dic_block_filters.h"
#include "engine/dic_database_queries.h"
#include "engine/dic_engine.h"
#include "engine/dic_entry_load.h"
#include "engine/dic_escape.h"
#include "engine/dic_markup_tags.h"
#include "engine/dic_symbols.h"

namespace {

// Turns a formatted entry into plain text or into a list of its examples. Both public functions
// load the entry through LoadFormatted, which leaves its text in the engine's entry text buffer,
// and then walk that buffer with PlainText or Examples, chosen for bytes or UTF-16 by the charset.
// The walkers write into the caller's output within a room that excludes the terminator; the
// public functions add the terminator and report the size. Each call replaces the current entry.
bool IsLabelCode(std::uint32_t code) {
    return (code >= 176 && code <= 204) || code == 389;
}

// Room and length count units of Char. The class writes no terminator, so the caller must keep one
// unit beyond room and set it at Length().
template <typename Char>
class PlainText {
public:
    PlainText(Char* out, std::uint32_t room, bool dbcs) : m_out(out), m_room(room), m_dbcs(dbcs) {}

    // Returns false once the output is full (the walk ends).
    bool Walk(const Char* p, std::uint32_t flags, bool convertAll, bool keepTags) {
        const DicTagForm* tags = DicTagTable();
        while (*p != 0 && m_length < m_room) {
            if (*p != Char('%')) {
                if (!Character(p))
                    return false;
                continue;
            }
            int opening = 0;
            const std::uint32_t tag = DicFindMarkupTag(tags, p, &opening, sizeof(Char) == 2);
            // A '%' that starts no known tag is ordinary text.
            if (tag == kDicNoTag) {
                if (!Character(p))
                    return false;
            } else if (tag == kDicTagEscape) {
                p = Escape(p, flags, convertAll);
            } else if (!opening || DicTagShown(flags, tag)) {
                // Reached by closing tags and by opening tags that flags show; a hidden opening
                // tag goes to SkipSection instead.
                const std::uint32_t length = DicTagTextLength(tags, tag, opening);
                // The body tag becomes an empty line even when tags are kept. Put bypasses the
                // line feed check in Character, which would drop the second one; a line feed
                // following in the text is still dropped, so "ab%M" before a line feed and "cd"
                // has just one empty line.
                if (tag == kDicTagBody) {
                    Put(Char('\n'));
                    Put(Char('\n'));
                } else if (keepTags) {
                    for (std::uint32_t i = 0; i < length; ++i)
                        Put(p[i]);
                }
                p += length;
            } else {
                p = SkipSection(p, tag, tags);
            }
        }
        return true;
    }

    std::uint32_t Length() const { return m_length; }

private:
    // Drops what no longer fits. Callers may ignore the result, because the loop in Walk ends once
    // the output is full.
    bool Put(Char c) {
        if (m_length >= m_room)
            return false;
        m_out[m_length++] = c;
        return true;
    }

    // Advances p itself, also when it writes nothing. Blanks before the first output and a line
    // feed after another are dropped, so two spaces, "a", two line feeds and "b" come out as "a",
    // one line feed and "b".
    bool Character(const Char*& p) {
        const Char c = *p;
        const bool blank = c == Char(' ') || c == Char('\r') || c == Char('\n');
        if ((m_length == 0 && blank) || (c == Char('\n') && m_length > 0 && m_out[m_length - 1] == Char('\n'))) {
            ++p;
            return true;
        }
        if (sizeof(Char) == 1 && m_dbcs && c > 0x80 && p[1] != 0) {
            // Ends the walk rather than split a pair, which may leave the last byte of room
            // unused.
            if (m_length + 2 > m_room)
                return false;
            Put(p[0]);
            Put(p[1]);
            p += 2;
            return true;
        }
        Put(c);
        ++p;
        return true;
    }

    const Char* Escape(const Char* p, std::uint32_t flags, bool convertAll) {
        const DicEscape escape = DicReadEscape(p);
        // convertAll overrides the flag. Without either, code 180 is replaced by its symbol text
        // as a label code, while code 300 is copied as it stands.
        const bool keep = !convertAll && ((flags & kDicTextKeepEscapes) != 0 || !IsLabelCode(escape.code));
        if (keep) {
            for (std::uint32_t i = 0; i < escape.length; ++i)
                Put(p[i]);
        } else {
            Char text[kDicSymbolTextCapacity] = {};
            const std::uint32_t length = DicSymbolText(escape.code, text, sizeof(Char) == 1, 1, 1);
            // The second bound keeps the read inside text should the reported length exceed the
            // array.
            for (std::uint32_t i = 0; i < length && i < kDicSymbolTextCapacity; ++i)
                Put(text[i]);
        }
        return p + escape.length;
    }

    // A hidden section: through its closing text; tags 1 to 4, which have none, up to the next
    // of them.
    static const Char* SkipSection(const Char* p, std::uint32_t tag, const DicTagForm* tags) {
        p += DicTagTextLength(tags, tag, 1);
        for (; *p != 0; ++p) {
            if (*p != Char('%'))
                continue;
            int opening = 0;
            const std::uint32_t next = DicFindMarkupTag(tags, p, &opening, sizeof(Char) == 2);
            // Returns at the tag, not behind it, so that Walk decides anew whether that section is
            // shown.
            if (tag <= kDicTagBody && next >= kDicTagFree && next <= kDicTagBody)
                return p;
            // Other tags inside the hidden section are passed over with it. If the closing text
            // never comes, the rest of the entry is skipped.
            if (tag > kDicTagBody && next == tag && !opening)
                return p + DicTagTextLength(tags, tag, 0);
        }
        return p;
    }

    Char* m_out;
    std::uint32_t m_room;
    bool m_dbcs;
    std::uint32_t m_length = 0;
};

// Loads the entry formatted and reports its text form.
DicStatus LoadFormatted(DicEngine* engine, std::uint32_t id, const DicResultEntry* entry,
                        std::uint32_t* charset) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    // The charset is fetched first because the callers need it to know whether the loaded text is
    // bytes or UTF-16.
    if (DicStatus status = DicGetCharset(engine, id, charset))
        return status;
    // The null output asks for formatting into the entry text buffer; the section argument then
    // plays no part.
    return DicLoadEntryBody(engine, id, entry, nullptr, nullptr, 0);
}

// Counts the run from its opening tag through its closing tag, both included. An unclosed run
// extends to the end of the text.
template <typename Char>
std::uint32_t RunLength(const Char* p, std::uint32_t tag) {
    const DicTagForm* tags = DicTagTable();
    const Char* q = p + DicTagTextLength(tags, tag, 1);
    for (; *q != 0; ++q) {
        int opening = 0;
        if (*q == Char('%') && DicFindMarkupTag(tags, q, &opening, sizeof(Char) == 2) == tag &&
            !opening)
            return static_cast<std::uint32_t>(q - p) + DicTagTextLength(tags, tag, 0);
    }
    return static_cast<std::uint32_t>(q - p);
}

// Collects examples, each preceded by the title that came just before it, if there was one. A
// title is held back until an example follows, so titles without examples leave no trace.
template <typename Char>
class Examples {
public:
    Examples(Char* out, std::uint32_t room, bool raw) : m_out(out), m_room(room), m_raw(raw) {}

    void Walk(const Char* p, bool firstOnly) {
        const DicTagForm* tags = DicTagTable();
        const Char* held = nullptr;
        std::uint32_t heldLength = 0;
        bool previousWasTitle = false;
        while (*p != 0) {
            int opening = 0;
            const std::uint32_t tag =
                *p == Char('%') ? DicFindMarkupTag(tags, p, &opening, sizeof(Char) == 2) : kDicNoTag;
            if (!opening || (tag != kDicTagTitle && tag != kDicTagExample)) {
                ++p;
                continue;
            }
            const std::uint32_t length = RunLength(p, tag);
            if (tag == kDicTagTitle) {
                // A further title replaces the one held. The pointer stays valid because the walk
                // does not change the entry text.
                held = p;
                heldLength = length;
                previousWasTitle = true;
                p += length;
                continue;
            }
            // Room for the title and its line feed, the separator, the run and the filter's
            // two-byte terminator.
            const std::uint32_t titleRoom = previousWasTitle ? heldLength + 1 : 0;
            // An example goes in whole with its title or not at all, and the first that does not
            // fit ends the walk. A title of 5 units and a run of 10 need 10 + 6 + 3 = 19 units
            // left.
            if (length + titleRoom + 3 > Left())
                return;
            if (previousWasTitle) {
                if (m_length > 0)
                    m_out[m_length++] = Char('\n');
                Append(held, heldLength);
            }
            // In firstOnly mode a space parts the title from its example; a first example without
            // a title gets no separator.
            if (m_length > 0)
                m_out[m_length++] = firstOnly ? Char(' ') : Char('\n');
            Append(p, length);
            ++m_examples;
            previousWasTitle = false;
            p += length;
            if (firstOnly)
                return;
        }
    }

    std::uint32_t Length() const { return m_examples > 0 ? m_length : 0; }

private:
    std::uint32_t Left() const { return m_room - m_length; }

    // The filter works in bytes, m_length in units: a UTF-16 run of 5 units is passed as 10 bytes,
    // and a result of 6 bytes adds 3.
    void Append(const Char* run, std::uint32_t length) {
        if (m_raw) {
            for (std::uint32_t i = 0; i < length; ++i)
                m_out[m_length++] = run[i];
            return;
        }
        // The stripped run is never longer than the run; it needs one more unit for the
        // terminator the filter writes, which the caller's room check keeps.
        m_length += DicStripTags(m_out + m_length, run, length * sizeof(Char), DicTagTable(),
                                 kDicNoTag, sizeof(Char) == 2) /
                    sizeof(Char);
    }

    Char* m_out;
    std::uint32_t m_room;
    bool m_raw;
    std::uint32_t m_length = 0;
    std::uint32_t m_examples = 0;
};

}  // namespace

// On entry *size is the output's capacity in bytes, on return the text's length in bytes without
// the terminator. Text that does not fit is cut, and the call still returns kDicOk, so a caller
// cannot learn of the cut from the status.
DicStatus DicGetEntryText(DicEngine* engine, std::uint32_t dictionaryId, std::uint32_t flags,
                          const DicResultEntry* entry, void* output, std::uint32_t* size,
                          int convertAllEscapes, int keepTags) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (output == nullptr || size == nullptr)
        return kDicErrNullArgument;
    std::uint32_t charset = 0;
    if (DicStatus status = LoadFormatted(engine, dictionaryId, entry, &charset))
        return status;
    if (charset == 0) {
        // Two bytes are set aside for the terminator and an odd byte is lost: 11 bytes give (11 -
        // 2) / 2 = 4 units. Below 2 bytes the output is not touched and the size becomes 0.
        const std::uint32_t room = *size >= 2 ? (*size - 2) / 2 : 0;
        PlainText<char16_t> text(static_cast<char16_t*>(output), room, false);
        if (*size >= 2) {
            text.Walk(reinterpret_cast<const char16_t*>(engine->entryText), flags,
                      convertAllEscapes != 0, keepTags != 0);
            static_cast<char16_t*>(output)[text.Length()] = 0;
        }
        *size = text.Length() * 2;
        return kDicOk;
    }
    const std::uint32_t room = *size >= 1 ? *size - 1 : 0;
    // Charsets from 4 up are double-byte, which makes Character keep pairs together.
    PlainText<unsigned char> text(static_cast<unsigned char*>(output), room, charset >= 4);
    if (*size >= 1) {
        text.Walk(engine->entryText, flags, convertAllEscapes != 0, keepTags != 0);
        static_cast<unsigned char*>(output)[text.Length()] = 0;
    }
    *size = text.Length();
    return kDicOk;
}

// Sizes work as in DicGetEntryText, but a full output ends after a whole example. An entry without
// examples gives an empty text and kDicOk.
DicStatus DicGetEntryExamples(DicEngine* engine, std::uint32_t dictionaryId,
                              const DicResultEntry* entry, void* output, std::uint32_t* size,
                              std::uint32_t, int raw, int firstOnly) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (output == nullptr || size == nullptr)
        return kDicErrNullArgument;
    std::uint32_t charset = 0;
    if (DicStatus status = LoadFormatted(engine, dictionaryId, entry, &charset))
        return status;
    if (charset == 0) {
        const std::uint32_t room = *size >= 2 ? (*size - 2) / 2 : 0;
        Examples<char16_t> examples(static_cast<char16_t*>(output), room, raw != 0);
        if (*size >= 2) {
            examples.Walk(reinterpret_cast<const char16_t*>(engine->entryText), firstOnly != 0);
            static_cast<char16_t*>(output)[examples.Length()] = 0;
        }
        *size = examples.Length() * 2;
        return kDicOk;
    }
    const std::uint32_t room = *size >= 1 ? *size - 1 : 0;
    Examples<unsigned char> examples(static_cast<unsigned char*>(output), room, raw != 0);
    // With no byte for the terminator nothing is written, and the reported size is 0.
    if (*size >= 1) {
        examples.Walk(engine->entryText, firstOnly != 0);
        static_cast<unsigned char*>(output)[examples.Length()] = 0;
    }
    *size = examples.Length();
    return kDicOk;
}
