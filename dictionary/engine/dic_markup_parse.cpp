// The parse pass over an entry's text.
#include "engine/dic_markup_parse.h"

#include "engine/dic_char_class.h"
#include "engine/dic_display_text.h"
#include "engine/dic_markup_style.h"
#include "engine/dic_symbols.h"
#include "engine/dic_text_codes.h"

namespace {

// Stands for "no word is running". It must differ from the classes IsWordClass accepts; otherwise
// the first character of that class would look like a continuation and open no word.
constexpr std::uint32_t kNoClass = 14;
constexpr std::int32_t kMaxDepth = 30;

// The classes whose characters form words. Any other class ends the running word, and its
// characters are the ones examined for newlines and brackets.
bool IsWordClass(std::uint32_t c) {
    switch (c) {
    case kDicClassLatin:
    case kDicClassHangul:
    case kDicClassHan:
    case kDicClassKana:
    case kDicClassCyrillic:
    case kDicClassArabic:
    case kDicClassThai:
    case kDicClassDevanagari:
    case kDicClassGreek: return true;
    default: return false;
    }
}

// One walk over the text with m_p as the reading position. Ordinary characters, escapes and tags
// each have a handler that moves m_p past what it read and returns false to stop the pass. The
// positions and counts start from the member initialisers, and Clear resets only the display's
// tables, so an object serves for one Run.
class ParsePass {
public:
    explicit ParsePass(DicDisplay* display)
        : m_d(display), m_words(display->wordTable), m_styles(display->styleTable) {}

    // Finish runs after an early stop too, so the tables are closed in every case. An unbalanced
    // tag only sets m_result and lets the walk go on; an error that stops the pass later replaces
    // it.
    DicStatus Run() {
        Clear();
        // Tags write to the levels above 0, so this base style stays intact and Finish can use it
        // for the closing record.
        m_stack[0] = DicBaseStyle(m_d);
        while (DicUnitAt(m_d, m_p) != 0) {
            // Tested before each item, so depth 31 can be reached by one tag but nothing is read
            // at that depth.
            if (m_depth > kMaxDepth) {
                m_result = kDicErrTagStack;
                break;
            }
            int opening = 0;
            const std::uint32_t tag = DicTagAt(m_d, m_p, &opening);
            // A newline only sets the flag, and the next item opens the paragraph. The newline
            // thus belongs to the paragraph it ends, and a final newline creates no empty one:
            // "ab\ncd" gives 0 to 3 and 3 to 5.
            if (m_pendingParagraph || tag == kDicTagBody) {
                // Taken before StartParagraph, so the count covers the paragraphs in front of the
                // body and not the one the body opens.
                if (tag == kDicTagBody)
                    m_d->paragraphs.headerCount = m_d->paragraphs.count;
                StartParagraph();
                m_pendingParagraph = false;
            }
            bool stop = false;
            if (tag == kDicNoTag)
                stop = !OrdinaryCharacter();
            else if (tag == kDicTagEscape)
                stop = !Escape();
            else
                stop = !Tag(tag, opening);
            if (stop)
                break;
        }
        Finish();
        return m_result;
    }

private:
    void Clear() {
        m_d->paragraphs.count = 0;
        m_d->paragraphs.headerCount = 0;
        m_d->brackets.count = 0;
        m_words->count = 0;
        m_words->firstBody = 0;
        m_words->cursor = 0;
        m_styles->count = 0;
        m_styles->cursor = 0;
        for (std::int32_t& counter : m_d->tagCounters)
            counter = 0;
    }

    void StartParagraph() {
        DicParagraphTable& table = m_d->paragraphs;
        // When the table is full the last paragraph is left open, and Finish extends it to where
        // the walk ended.
        if (table.count >= kDicMaxParagraphs)
            return;
        if (table.count > 0)
            table.entries[table.count - 1].end = m_p;
        table.entries[table.count] = {1, m_p, m_p};
        ++table.count;
    }

    // The open word lies at words[m_w] and is counted only when EndWord closes it. Positions are
    // stored in 16 bits, so they must stay below 65536.
    bool StartWord(std::uint32_t at) {
        EndWord(at);
        if (m_w >= kDicMaxWords) {
            m_result = kDicErrTooManyWords;
            return false;
        }
        m_words->words[m_w].start = static_cast<std::uint16_t>(at);
        m_words->words[m_w].end = static_cast<std::uint16_t>(at);
        m_wordOpen = true;
        return true;
    }

    void EndWord(std::uint32_t at) {
        if (!m_wordOpen)
            return;
        m_words->words[m_w].end = static_cast<std::uint16_t>(at);
        ++m_w;
        m_wordOpen = false;
    }

    // A word runs as long as the class stays the same, and a change of class splits it even
    // without a gap: two Latin letters followed directly by two Han characters in UTF-16 give
    // {0,2} and {2,4}. A character outside the word classes, or any character while collecting is
    // off, goes to the newline and bracket checks instead.
    bool OrdinaryCharacter() {
        const std::uint32_t c = DicClassAt(m_d, m_p);
        bool handled = false;
        if (m_collect) {
            if (IsWordClass(c)) {
                handled = true;
                if (c != m_class) {
                    if (!StartWord(m_p))
                        return false;
                    m_class = c;
                }
            } else {
                EndWord(m_p);
            }
        }
        if (!handled) {
            m_pendingParagraph = DicUnitAt(m_d, m_p) == '\n';
            UpdateBrackets();
            // Forgetting the class makes the next letter open a new word. Without it the "cd" of
            // "ab cd" would pass for a continuation of "ab" and get no word.
            m_class = kNoClass;
        }
        m_p += DicCharUnits(m_d, m_p);
        return true;
    }

    // An escape counts as a Latin letter if the text of its symbol begins with A to Z or a to z,
    // so it can start a Latin word or continue one. Any other symbol ends the running word.
    bool Escape() {
        std::uint32_t code = 0;
        // The position is kept because m_p moves past the escape first, while a word that starts
        // or ends here needs the escape's beginning.
        const std::uint32_t start = m_p;
        m_p += DicEscapeAt(m_d, m_p, &code);
        if (!m_collect)
            return true;
        char16_t text[kDicSymbolTextCapacity] = {};
        DicSymbolText(code, text, 0, 1, 0);
        const bool letter = (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
        const std::uint32_t c = letter ? kDicClassLatin : kNoClass;
        if (c == m_class)
            return true;
        EndWord(start);
        m_class = c;
        // Only a Latin escape opens a word, and the result is false only if the word table is
        // full.
        return c != kDicClassLatin || StartWord(start);
    }

    // Handles one tag: ends the word, switches word collecting, updates the style stack and
    // appends a style record. Opening and closing tags both add a record, which holds the style in
    // force from its start to the start of the next record.
    bool Tag(std::uint32_t tag, int opening) {
        // With styleBreaksWords at 0, tags 20 to 23 leave the word open, so letters on both sides
        // form one word whose range includes the tag's own text.
        const bool pureStyle = tag >= 20 && tag <= 23;
        if (!(pureStyle && m_d->styleBreaksWords == 0)) {
            EndWord(m_p);
            m_class = kNoClass;
        }
        // Opening a phonetic tag or one that is not shown turns word collecting off, and closing
        // it turns it on. Text passed over this way still counts for paragraphs and brackets, but
        // DicFindWord cannot find it.
        if (!DicTagShown(m_d->displayFlags, tag) || tag == kDicTagPhonetic)
            m_collect = opening == 0;
        // Must run before m_p moves on, as the scan starts from this tag. The tags it blanks lie
        // ahead of the walk, which then meets them as spaces and makes no style records for them.
        if (opening && tag == kDicTagW6)
            RewriteSeparators();
        if (tag == kDicTagBody) {
            m_words->firstBody = m_w;
            m_collect = true;
        }
        if (opening) {
            // The new level begins as a copy of the current style, so a nested tag changes only
            // what it sets. Closing a tag just returns to the level below.
            m_stack[m_depth + 1] = m_stack[m_depth];
            ++m_depth;
            DicApplyTagStyle(m_d, &m_stack[m_depth], tag);
            m_stack[m_depth].tag = tag;
            const std::uint32_t counter = DicTagCounterIndex(tag);
            if (counter < 4)
                ++m_d->tagCounters[counter];
        } else if (m_depth == 0) {
            m_result = kDicErrUnbalancedTag;
        } else {
            --m_depth;
        }
        // The record at index m_r is still written by Finish as the terminator, so the array needs
        // one slot more than kDicMaxStyleRecords.
        if (m_r >= kDicMaxStyleRecords) {
            m_result = kDicErrTooManyTags;
            return false;
        }
        m_styles->records[m_r] = m_stack[m_depth];
        m_styles->records[m_r].start = static_cast<std::uint16_t>(m_p);
        ++m_r;
        m_p += DicTagTextLength(m_d->tags, tag, opening);
        return true;
    }

    // Inside a %W6 section a closing %w8/%w9 followed at once by an opening %W8/%W9 becomes
    // spaces with a bar where the second tag began.
    void RewriteSeparators() {
        // A %W6 inside a range already rewritten (nested, or after an unclosed one) has
        // nothing left to rewrite: its range ends where that one's did or earlier.
        if (m_p < m_separatorsDoneTo)
            return;
        std::uint32_t q = m_p + DicTagTextLength(m_d->tags, kDicTagW6, 1);
        while (DicUnitAt(m_d, q) != 0) {
            int opening = 0;
            const std::uint32_t tag = DicTagAt(m_d, q, &opening);
            if (tag == kDicTagW6 && !opening) {
                m_separatorsDoneTo = q;
                return;
            }
            if (tag == kDicNoTag) {
                ++q;
                continue;
            }
            const std::uint32_t length = DicTagTextLength(m_d->tags, tag, opening);
            int nextOpening = 0;
            const std::uint32_t next = DicTagAt(m_d, q + length, &nextOpening);
            if (!opening && (tag == kDicTagW8 || tag == kDicTagW9) && nextOpening &&
                (next == kDicTagW8 || next == kDicTagW9)) {
                // The replacement has the same length as the two tags, so no position already
                // recorded shifts. With two tags of 3 units each, the six units become three
                // spaces, the bar and two spaces.
                const std::uint32_t total = length + DicTagTextLength(m_d->tags, next, 1);
                for (std::uint32_t i = 0; i < total; ++i)
                    DicSetUnitAt(m_d, q + i, ' ');
                DicSetUnitAt(m_d, q + length, '|');
                q += total;
                continue;
            }
            q += length;
        }
        // No closing %W6 was found, so the whole rest of the text has been handled and any later
        // %W6 returns at once.
        m_separatorsDoneTo = q;
    }

    // Records an opening bracket with close 0, meaning still open, or pairs a closing one. UTF-16
    // brackets are one unit long; byte brackets may take two, and then both bytes must match.
    void UpdateBrackets() {
        std::uint32_t opening = 0;
        std::uint16_t partner[2] = {0, 0};
        std::uint32_t partnerLength = 1;
        if (m_d->utf16) {
            if (!DicBracketPartnerW(DicUnitAt(m_d, m_p), &partner[0], &opening))
                return;
        } else {
            char bytes[4] = {};
            if (!DicBracketPartnerCp949(DicText8(m_d, m_p), bytes, &partnerLength, &opening))
                return;
            // The cast through an unsigned byte matters where char is signed: 0xA1 becomes 0x00A1
            // and not 0xFFA1.
            partner[0] = static_cast<std::uint8_t>(bytes[0]);
            partner[1] = static_cast<std::uint8_t>(bytes[1]);
        }
        DicBracketTable& table = m_d->brackets;
        if (opening) {
            if (table.count < kDicMaxBrackets)
                table.entries[table.count++] = {0, m_p, 0};
            return;
        }
        // Searching from the newest entry pairs inner brackets first. In "x(a(b)c)" the close at 5
        // takes the opening at 3, and the close at 7 takes the one at 1. In "x(a[b)" the '[' is
        // passed over and stays unclosed.
        for (std::uint32_t i = table.count; i-- > 0;) {
            DicBracketPair& pair = table.entries[i];
            if (pair.close != 0)
                continue;
            bool same = DicUnitAt(m_d, pair.open) == partner[0];
            if (same && partnerLength == 2)
                same = DicUnitAt(m_d, pair.open + 1) == partner[1];
            if (same) {
                pair.close = m_p;
                return;
            }
        }
    }

    // The order counts. EndWord must come before the terminating range, which would otherwise
    // overwrite the open word. The counts must be set before the direction steps, because
    // DicFindWord reads them. Paragraph directions must precede bracket directions, which fall
    // back on them.
    void Finish() {
        DicParagraphTable& paragraphs = m_d->paragraphs;
        if (paragraphs.count > 0)
            paragraphs.entries[paragraphs.count - 1].end = m_p;
        m_styles->records[m_r] = m_stack[0];
        m_styles->records[m_r].start = m_d->textLength;
        EndWord(m_p);
        m_words->words[m_w] = {m_d->textLength, m_d->textLength};
        m_styles->count = m_r;
        m_words->count = m_w;
        RemoveUnpairedBrackets();
        ResolveParagraphDirections();
        ResolveBracketDirections();
    }

    // A pair with a position 0 was never closed, or opened at the very first position.
    void RemoveUnpairedBrackets() {
        DicBracketTable& table = m_d->brackets;
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < table.count; ++i) {
            if (table.entries[i].open != 0 && table.entries[i].close != 0)
                table.entries[kept++] = table.entries[i];
        }
        table.count = kept;
    }

    // The first word at or after a paragraph's start sets its direction. A paragraph without a
    // word finds one beyond its end, or the terminating range, and keeps the 1 it was created
    // with, as byte text does throughout.
    void ResolveParagraphDirections() {
        if (!m_d->utf16)
            return;
        DicParagraphTable& table = m_d->paragraphs;
        for (std::uint32_t i = 0; i < table.count; ++i) {
            DicParagraph& paragraph = table.entries[i];
            const DicWordRange word = DicFindWord(m_words, paragraph.start, 1, 1);
            if (word.start < paragraph.end)
                paragraph.direction = DicWordDirection(m_d, word);
        }
    }

    const DicParagraph* ParagraphHolding(std::uint32_t position) const {
        const DicParagraphTable& table = m_d->paragraphs;
        for (std::uint32_t i = 0; i < table.count; ++i) {
            if (table.entries[i].start <= position && position < table.entries[i].end)
                return &table.entries[i];
        }
        return nullptr;
    }

    // Brackets between words of equal direction take that direction. Otherwise the word before
    // decides, unless it lies outside the paragraph or the bracket touches only the word after it.
    // With Latin at 0 to 2, '(' at 3 and Arabic from 4, the result is -1; with a space after the
    // bracket it is 1.
    void ResolveBracketDirections() {
        DicBracketTable& table = m_d->brackets;
        for (std::uint32_t i = 0; i < table.count; ++i) {
            DicBracketPair& pair = table.entries[i];
            const DicWordRange before = DicFindWord(m_words, pair.open, 1, 0);
            const DicWordRange after = DicFindWord(m_words, pair.open, 1, 1);
            const std::int32_t dBefore = DicWordDirection(m_d, before);
            const std::int32_t dAfter = DicWordDirection(m_d, after);
            if (dBefore == dAfter) {
                pair.direction = dBefore;
                continue;
            }
            const DicParagraph* paragraph = ParagraphHolding(pair.open);
            auto inside = [&](DicWordRange w) {
                return paragraph != nullptr && w.start >= paragraph->start &&
                       w.end <= paragraph->end;
            };
            if (!inside(before)) {
                pair.direction = inside(after) ? dAfter : (paragraph ? paragraph->direction : 1);
            } else if (inside(after) && before.end <= pair.open && after.start == pair.open + 1) {
                pair.direction = dAfter;
            } else {
                pair.direction = dBefore;
            }
        }
    }

    DicDisplay* m_d;
    DicEntryWordTable* m_words;
    DicFontInfoTable* m_styles;
    // Levels 0 to 31: the base style, the 30 permitted depths, and the one level a tag may enter
    // before Run notices the excess.
    DicFontInfo m_stack[kMaxDepth + 2] = {};
    std::int32_t m_depth = 0;
    std::uint32_t m_p = 0;
    std::uint32_t m_r = 0;
    std::uint32_t m_w = 0;
    std::uint32_t m_class = kNoClass;
    std::uint32_t m_separatorsDoneTo = 0;
    bool m_wordOpen = false;
    bool m_collect = true;
    bool m_pendingParagraph = true;
    DicStatus m_result = kDicOk;
};

}  // namespace

DicStatus DicParseEntry(DicDisplay* display) {
    return ParsePass(display).Run();
}

// Walks from the last result instead of searching the whole table, so lookups at nearby positions
// are cheap; this is why the table is not const. With words {0,3} and {5,8}, position 4 gives
// {5,8} forward and {0,3} backward. If no word lies before the position, the backward search gives
// the first word.
DicWordRange DicFindWord(DicEntryWordTable* table, std::uint32_t position, int allowHeader,
                         int forward) {
    const std::uint32_t n = table->count;
    // Index n is allowed because words[n] holds the terminating range, which a forward search past
    // the last word returns.
    std::uint32_t cursor = table->cursor > n ? n : table->cursor;
    const DicWordRange* words = table->words;
    if (forward) {
        while (cursor > 0 && words[cursor].start > position)
            --cursor;
        while (cursor < n && words[cursor].end <= position)
            ++cursor;
    } else {
        while (cursor + 1 < n && words[cursor + 1].start <= position)
            ++cursor;
        while (cursor > 0 && words[cursor].start > position)
            --cursor;
    }
    if (!allowHeader && cursor < table->firstBody && table->firstBody <= n)
        cursor = table->firstBody;
    table->cursor = cursor;
    return words[cursor];
}

// The first unit is enough because a change of letter class starts a new word. The terminating
// range is empty and gives 1 without its position being read.
std::int32_t DicWordDirection(const DicDisplay* display, DicWordRange word) {
    if (display->utf16 && word.start < word.end &&
        DicScriptClass(DicUnitAt(display, word.start)) == kDicClassArabic)
        return -1;
    return 1;
}

DicFontInfo DicBaseStyle(const DicDisplay* display) {
    DicFontInfo base{};
    base.textColor = display->colors.mark[0];
    base.background = display->colors.text[1];
    return base;
}
