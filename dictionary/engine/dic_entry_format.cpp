// DicFormatEntryText: one pass over the body, writing through a bounded writer.
#include "engine/dic_entry_format.h"

#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_id_sets.h"
#include "engine/dic_markup_tags.h"

namespace {

struct ModeRow {
    DicIdRange ids;
    std::uint8_t headwordMode;
    std::uint8_t bodyMode;
};

// clang-format off
constexpr ModeRow kModes[] = {
    {{0x300, 0x300}, 2, 0}, {{0x301, 0x303}, 0, 0}, {{0x304, 0x304}, 2, 0}, {{0x305, 0x307}, 0, 0},
    {{0x308, 0x308}, 2, 0}, {{0x309, 0x309}, 2, 1}, {{0x30A, 0x30A}, 0, 0}, {{0x30B, 0x30B}, 1, 1},
    {{0x30C, 0x30D}, 0, 0}, {{0x30E, 0x30F}, 1, 1},
    {{0x400, 0x400}, 2, 0}, {{0x401, 0x403}, 0, 2}, {{0x404, 0x404}, 2, 0}, {{0x405, 0x407}, 0, 2},
    {{0x408, 0x408}, 2, 0}, {{0x409, 0x409}, 2, 1}, {{0x40A, 0x40A}, 0, 2}, {{0x40B, 0x40B}, 1, 2},
    {{0x40C, 0x40D}, 0, 2}, {{0x40E, 0x40F}, 1, 2},
    {{0x510, 0x512}, 0, 0}, {{0x514, 0x515}, 0, 0}, {{0x517, 0x518}, 0, 0},
    {{0xD01, 0xD03}, 0, 0}, {{0xD05, 0xD07}, 0, 0},
    {{0xFE04, 0xFE04}, 2, 0}, {{0xFE06, 0xFE06}, 2, 0}, {{0xFE05, 0xFE05}, 0, 2}, {{0xFE07, 0xFE07}, 0, 2},
};
// clang-format on

constexpr std::uint32_t kRunMarkLength = 3;  // "%Z7" and "%z7"
// Cannot be mistaken for a real run start, which is at least 3 because it lies just after a
// written mark.
constexpr std::uint32_t kNoRun = 0xFFFFFFFF;

// Output of the formatter: every write is checked against the capacity, which keeps one unit
// for the terminator.
template <typename Char>
class BoundedText {
public:
    BoundedText(Char* out, std::uint32_t units) : m_out(out), m_limit(units > 0 ? units - 1 : 0) {}

    // The overflow flag is never reset, not even by Cut, so Run can test it once after several
    // writes.
    bool Put(Char c) {
        if (m_length >= m_limit) {
            m_overflow = true;
            return false;
        }
        m_out[m_length++] = c;
        return true;
    }
    bool PutRange(const Char* text, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i)
            if (!Put(text[i]))
                return false;
        return true;
    }
    bool PutAscii(const char* text) {
        for (; *text != 0; ++text)
            if (!Put(static_cast<Char>(*text)))
                return false;
        return true;
    }
    std::uint32_t Length() const { return m_length; }
    void Cut(std::uint32_t length) { m_length = length; }
    bool Overflow() const { return m_overflow; }
    // Put keeps m_length at or below m_limit, so the terminator lands in the unit held back for
    // it. There must be at least one unit, which DicFormatEntryInto checks.
    void Finish() {
        if (m_limit > 0 || m_length == 0)
            m_out[m_length] = 0;
    }

private:
    Char* m_out;
    std::uint32_t m_limit;
    std::uint32_t m_length = 0;
    bool m_overflow = false;
};

template <typename Char>
class Formatter {
public:
    Formatter(Char* out, std::uint32_t units, std::uint32_t id, bool dbcs)
        : m_text(out, units), m_id(id), m_dbcs(dbcs) {}

    // Tags go to HeadTag until the body tag has been met and to BodyTag from then on; other
    // characters are copied or, after a TAB in mode 0, dropped.
    DicStatus Run(const Char* in) {
        const DicTagForm* tags = DicTagTable();
        while (*in != 0 && !m_text.Overflow()) {
            if (*in == Char('%')) {
                int opening = 0;
                const std::uint32_t tag = DicFindMarkupTag(tags, in, &opening, Wide());
                if (tag == kDicNoTag) {
                    m_text.Put(*in++);
                    continue;
                }
                const std::uint32_t length = DicTagTextLength(tags, tag, opening);
                in = m_inBody ? BodyTag(in, tag, opening, length) : HeadTag(in, tag, opening, length);
            } else if (*in == Char('\t') && m_mode == 0) {
                // In mode 0 a TAB in the body ends the whole entry. Before the body it hides text
                // only up to the next percent sign: "ab", TAB, "cd%M" keeps "ab" and goes on at
                // "%M".
                if (m_inBody)
                    break;
                while (*in != 0 && *in != Char('%'))
                    ++in;
            } else {
                in = CopyCharacter(in);
            }
        }
        if (m_text.Overflow()) {
            m_text.Cut(0);
            m_text.Finish();
            return kDicErrNoEntry;
        }
        // A run still open at the end is closed, or removed with its mark when empty: start 10 and
        // length 10 cut the output back to 7.
        if (m_runStart != kNoRun && m_text.Length() == m_runStart)
            m_text.Cut(m_runStart - kRunMarkLength);
        else if (m_runStart != kNoRun)
            m_text.PutAscii("%z7");
        // The closing mark may itself be what no longer fits, so overflow is tested again.
        if (m_text.Overflow()) {
            m_text.Cut(0);
            m_text.Finish();
            return kDicErrNoEntry;
        }
        m_text.Finish();
        return kDicOk;
    }

private:
    static constexpr int Wide() { return sizeof(Char) == 2 ? 1 : 0; }

    const Char* CopyCharacter(const Char* in) {
        // The second byte of a pair is copied without being tested as a percent sign or TAB. A
        // lead byte just before the terminator is copied alone, so the terminator is not skipped.
        const bool pair = !Wide() && m_dbcs && *in >= 0x81 && in[1] != 0;
        m_text.Put(*in++);
        if (pair)
            m_text.Put(*in++);
        return in;
    }

    // One CR or LF after a tag, then the start of a new run.
    const Char* OpenRun(const Char* in) {
        // Only one unit goes before the mark: of a CR LF pair, the LF becomes the first unit of
        // the run.
        if (*in == Char('\r') || *in == Char('\n'))
            m_text.Put(*in++);
        if (m_text.PutAscii("%Z7"))
            m_runStart = m_text.Length();
        return in;
    }

    const Char* BodyTag(const Char* in, std::uint32_t tag, int opening, std::uint32_t length) {
        // Relies on the list tags having consecutive numbers from kDicTagExample to
        // kDicTagListLast.
        const bool listTag = tag >= kDicTagExample && tag <= kDicTagListLast;
        if (!listTag) {
            m_text.PutRange(in, length);
            return in + length;
        }
        if (!opening) {
            m_text.PutRange(in, length);
            in += length;
            // Only the close that brings the depth back to 0 starts a new run: depths 1, 2, 1, 0
            // open one run, at the end. A close at depth 0 is just copied.
            if (m_depth > 0 && --m_depth == 0)
                in = OpenRun(in);
            return in;
        }
        // The outermost list tag ends the current run before the tag is written; a run without
        // text loses its opening mark instead of leaving an empty pair.
        if (m_depth == 0 && m_runStart != kNoRun) {
            if (m_text.Length() != m_runStart)
                m_text.PutAscii("%z7");
            else
                m_text.Cut(m_runStart - kRunMarkLength);
            m_runStart = kNoRun;
        }
        ++m_depth;
        m_text.PutRange(in, length);
        return in + length;
    }

    const Char* HeadTag(const Char* in, std::uint32_t tag, int opening, std::uint32_t length) {
        if (tag == kDicTagHeadword || tag == kDicTagBody) {
            // Opening and closing tags both set the mode. Once the body tag is seen, later tags go
            // to BodyTag, so the body mode then stays.
            m_mode = DicFieldMode(m_id, tag == kDicTagBody);
            if (tag == kDicTagBody)
                m_inBody = true;
        }
        m_text.PutRange(in, length);
        in += length;
        if (tag == kDicTagBody && opening)
            in = OpenRun(in);
        // The skip ignores tags on its way and drops everything left when there is no TAB. With
        // headword mode 1, "%K", "ab", TAB, "cd" becomes "%Kcd"; mode 2 then shows later TABs.
        if (m_mode == 1) {
            while (*in != 0 && *in != Char('\t'))
                ++in;
            if (*in != 0)
                ++in;
            m_mode = 2;
        }
        return in;
    }

    BoundedText<Char> m_text;
    std::uint32_t m_id;
    bool m_dbcs;
    // Text ahead of the first headword or body tag is shown in full.
    std::uint32_t m_mode = 2;
    bool m_inBody = false;
    std::uint32_t m_depth = 0;
    std::uint32_t m_runStart = kNoRun;  // output length just after the last "%Z7"
};

}  // namespace

// The first matching row decides and an unlisted id shows everything: 0x402 gives 0 for the
// headword and 2 for the body, 0x513 gives 2 for both.
std::uint32_t DicFieldMode(std::uint32_t dictionaryId, int bodySection) {
    for (const ModeRow& row : kModes) {
        if (DicIdInRanges(dictionaryId, &row.ids, 1))
            return bodySection ? row.bodyMode : row.headwordMode;
    }
    return 2;
}

// Capacity counts bytes, so UTF-16 output gets half as many units: 7 bytes give 3 units, two of
// text and the terminator.
DicStatus DicFormatEntryInto(void* output, std::uint32_t capacity, const void* body,
                             std::uint32_t dictionaryId, int utf16, int dbcs) {
    if (output == nullptr || body == nullptr)
        return kDicErrNullArgument;
    if (utf16) {
        if (capacity < 2)
            return kDicErrNoEntry;
        return Formatter<char16_t>(static_cast<char16_t*>(output), capacity / 2, dictionaryId,
                                   false)
            .Run(static_cast<const char16_t*>(body));
    }
    if (capacity < 1)
        return kDicErrNoEntry;
    // Unsigned bytes are needed for the lead byte comparison with 0x81 in CopyCharacter.
    return Formatter<unsigned char>(static_cast<unsigned char*>(output), capacity, dictionaryId,
                                    dbcs != 0)
        .Run(static_cast<const unsigned char*>(body));
}

// The body must lie outside the entry text buffer, because added run marks can make the output
// overtake the input.
DicStatus DicFormatEntryText(DicEngine* engine, const void* body, std::uint32_t dictionaryId,
                             int utf16) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (body == nullptr)
        return kDicErrNullArgument;
    if (engine->entryText == nullptr)
        return kDicErrNoEntry;
    const DicDatabase* current = engine->currentDatabase;
    // The character set comes from the current database, not from dictionaryId, so
    // DicLoadEntryBody sets currentDatabase before calling. With no current database, bytes are
    // paired.
    const int dbcs = current == nullptr || current->charset != 2 ? 1 : 0;
    return DicFormatEntryInto(engine->entryText, DicEntryTextCapacity(engine), body, dictionaryId,
                              utf16, dbcs);
}
