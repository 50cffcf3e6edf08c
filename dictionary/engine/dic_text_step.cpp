// Visible-character stepping over the display's text and the find operations built on it.
#include "engine/dic_text_step.h"

#include "engine/dic_alloc.h"
#include "engine/dic_display_record.h"
#include "engine/dic_display_selection.h"
#include "engine/dic_engine.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_line_copy.h"
#include "engine/dic_markup_tags.h"

namespace {

constexpr std::uint32_t kSitePositions = 69;

// Gives null for an invalid engine and also for an engine without a display, so the public
// functions answer both in the same way.
DicDisplay* DisplayOf(DicEngine* engine) {
    return DicIsValidEngine(engine) ? engine->display : nullptr;
}

template <typename Char>
Char Lower(Char c) {
    return (c >= Char('A') && c <= Char('Z')) ? Char(c + 32) : c;
}

template <typename Char>
bool SameNoCase(Char a, Char b) {
    return Lower(a) == Lower(b);
}

template <typename Char>
const Char* TextOf(const DicDisplay* d) {
    return static_cast<const Char*>(d->text);
}

// The range test relies on the four mark tags having consecutive values.
bool IsMark(std::uint32_t tag) {
    return tag >= kDicTagMark1 && tag <= kDicTagMark4;
}

template <typename Char>
const Char* StepForward(const DicDisplay* d, const Char* p) {
    if (p == nullptr)
        return nullptr;
    const Char* text = TextOf<Char>(d);
    const Char* end = text + d->textLength;
    // A position outside the text or on its NUL comes back unchanged, so a loop over StepForward
    // has to test for the end itself.
    if (p < text || p >= end || *p == 0)
        return p;
    // From an ordinary unit the step passes that unit and then the tags behind it. From a '%' no
    // character is consumed: only the tags are skipped, up to the first visible unit.
    if (*p != Char('%')) {
        ++p;
        if (p >= end || *p != Char('%'))
            return p;
    }
    while (p < end && *p == Char('%')) {
        int opening = 0;
        const std::uint32_t tag = DicFindMarkupTag(d->tags, p, &opening, sizeof(Char) == 2);
        if (tag == kDicNoTag)
            return p + 1;
        // A symbol escape runs from "%U" through its '?', so "%U176?" is passed as six units. If
        // the '?' is missing, the scan stops at the NUL or the text's end.
        if (tag == kDicTagEscape) {
            p += 2;
            while (p < end && *p != 0 && *p != Char('?'))
                ++p;
            if (p < end && *p == Char('?'))
                ++p;
        } else if (opening && (!DicTagShown(d->displayFlags, tag) || IsMark(tag))) {
            // For the opening of a hidden section or a mark, the jump covers the section's content
            // as well as the tag. Other tags lose only their own text in the last branch.
            const std::uint32_t length =
                DicHiddenSectionLength(d, static_cast<std::uint32_t>(p - text), tag);
            // A length of 0 still moves one unit, so the loop cannot stay on the same '%' for
            // ever.
            p += length > 0 ? length : 1;
        } else {
            p += DicTagTextLength(d->tags, tag, opening);
        }
    }
    // The jumps above can overshoot the text, so the result is held to its end.
    return p < end ? p : end;
}

// The tag that ends right at p (its text is the 2 to 4 units before p), or kDicNoTag.
template <typename Char>
std::uint32_t TagEndingAt(const DicDisplay* d, const Char* p, const Char** start, int* opening) {
    const Char* text = TextOf<Char>(d);
    for (std::uint32_t back = 2; back <= 4; ++back) {
        // The distance is tested first, so no unit before the start of the text is read.
        if (p - text < static_cast<std::ptrdiff_t>(back) || p[-static_cast<std::ptrdiff_t>(back)] != Char('%'))
            continue;
        const Char* at = p - back;
        // The length must equal back. Otherwise the tag found at this '%' would end before p or
        // run on beyond it, and p would not be its end.
        const std::uint32_t tag = DicFindMarkupTag(d->tags, at, opening, sizeof(Char) == 2);
        if (tag != kDicNoTag && tag != kDicTagEscape &&
            DicTagTextLength(d->tags, tag, *opening) == back) {
            *start = at;
            return tag;
        }
    }
    return kDicNoTag;
}

// The opening text of tag before p, or the text's start.
template <typename Char>
const Char* OpeningBefore(const DicDisplay* d, const Char* p, std::uint32_t tag) {
    // The scan goes backwards from p, so the opening nearest to p wins. Closing tags of the same
    // kind on the way are ignored.
    const Char* text = TextOf<Char>(d);
    while (p > text) {
        --p;
        int opening = 0;
        if (*p == Char('%') && DicFindMarkupTag(d->tags, p, &opening, sizeof(Char) == 2) == tag &&
            opening)
            return p;
    }
    return text;
}

template <typename Char>
const Char* StepBackward(const DicDisplay* d, const Char* p, const Char* bound) {
    const Char* text = TextOf<Char>(d);
    // The test against the text's start also protects the read of p[-1] below when bound lies
    // before the text.
    if (p == nullptr || bound == nullptr || p - 1 < bound || p <= text)
        return nullptr;
    const Char* q = p;
    // A '?' can close a symbol escape or be plain text, so the digits before it are walked back to
    // look for "%U". In "a%U176?" with p at 7, q stops at 3 on the '1' and the result is 0, the
    // 'a'. A plain '?' gives p - 1.
    if (p[-1] == Char('?')) {
        q = p - 1;
        while (q > text && q[-1] >= Char('0') && q[-1] <= Char('9'))
            --q;
        if (q - text >= 2 && q[-2] == Char('%') && q[-1] == Char('U'))
            return q - 2 > bound ? q - 3 : bound;
        return p - 1;
    }
    const Char* start = nullptr;
    int opening = 0;
    const std::uint32_t tag = TagEndingAt(d, p, &start, &opening);
    if (tag == kDicNoTag)
        return p - 1;
    // For an opening tag, or the closing tag of a shown section, only the tag's own text is
    // passed. Results that would fall before bound are held at bound.
    if (opening || (DicTagShown(d->displayFlags, tag) && !IsMark(tag)))
        return start > bound ? start - 1 : bound;
    // What remains is the closing tag of a hidden section or a mark. The content before it must
    // not be landed on, so the step continues from the matching opening.
    const Char* open = OpeningBefore(d, start, tag);
    return open > bound ? open - 1 : bound;
}

// i must be an index inside the pattern; a negative i gives -1 without reading anything.
template <typename Char>
int LastIndexOf(const Char* pattern, Char c, int i) {
    for (int j = i; j >= 0; --j)
        if (SameNoCase(pattern[j], c))
            return j;
    return -1;
}

// The scan stops only at the NUL, so i must not lie beyond the pattern's length.
template <typename Char>
int IndexOf(const Char* pattern, Char c, int i) {
    int j = i;
    for (; pattern[j] != 0; ++j)
        if (SameNoCase(pattern[j], c))
            return j;
    return j;
}

// For "abab" with n 4 and i 2, shift 1 fails on 'a' against 'b' and shift 2 agrees, so the result
// is 2. With i 0 and a non-empty pattern the first shift agrees trivially and gives 1. The bound n
// - i keeps s + k below n.
template <typename Char>
int PrefixShift(const Char* pattern, int n, int i) {
    for (int s = 1; s <= n - i; ++s) {
        int k = 0;
        while (k < i && SameNoCase(pattern[k], pattern[s + k]))
            ++k;
        if (k == i)
            return s;
    }
    return n;
}

template <typename Char>
std::uint32_t BodyStart(const DicDisplay* d, bool* found) {
    const Char* text = TextOf<Char>(d);
    // The bound i + 1 keeps the look at the second unit inside the text. In "ab%Mcd" the body
    // starts at 4; a found start is at least 2, so it cannot be confused with 0.
    for (std::uint32_t i = 0; i + 1 < d->textLength && text[i] != 0; ++i) {
        if (text[i] == Char('%') && text[i + 1] == Char('M')) {
            *found = true;
            return i + 2;
        }
    }
    *found = false;
    return 0;
}

// Finds the pattern over the body's visible characters: the first match starting after the
// find position (forward) or the last ending before it (backward), then selects it.
template <typename Char>
int Find(DicEngine* engine, const Char* pattern, bool forward) {
    DicDisplay* d = engine->display;
    std::uint32_t n = 0;
    while (pattern[n] != 0)
        ++n;
    if (n == 0)
        return kDicFindNoPattern;
    bool hasBody = false;
    const std::uint32_t body = d->text != nullptr ? BodyStart<Char>(d, &hasBody) : 0;
    if (!hasBody)
        return kDicFindNoBody;
    const Char* text = TextOf<Char>(d);
    // Positions of the body's visible characters, in order.
    const std::uint32_t capacity = d->textLength - body + 1;
    // Each step moves forward by at least one unit, so one slot per remaining unit is enough. The
    // extra slot keeps the size above zero when the body is empty.
    auto* visible = static_cast<std::uint32_t*>(
        DicAlloc(engine->host.malloc, capacity * 4, kSitePositions));
    if (visible == nullptr)
        return kDicFindNotFound;
    std::uint32_t count = 0;
    const Char* p = text + body;
    // The body may begin with tags, which must be passed before the first position is recorded.
    if (*p == Char('%'))
        p = StepForward(d, p);
    while (p < text + d->textLength && *p != 0 && count < capacity) {
        visible[count++] = static_cast<std::uint32_t>(p - text);
        p = StepForward(d, p);
    }
    // Both ends at 0 mean that there is no find position, as a match in the body cannot start
    // before 2. A backward search then begins at the text's end, a forward one at the body.
    const bool none = d->findStart == 0 && d->findEnd == 0;
    const std::uint32_t after = forward ? d->findEnd : (none ? d->textLength : d->findStart);
    // The comparison goes through the position list, so a pattern also matches across tags that
    // stand between its characters. The caller must keep k + n within count.
    auto matchesAt = [&](std::uint32_t k) {
        for (std::uint32_t j = 0; j < n; ++j)
            if (!SameNoCase(text[visible[k + j]], pattern[j]))
                return false;
        return true;
    };
    std::int64_t hit = -1;
    if (count >= n) {
        if (forward) {
            for (std::uint32_t k = 0; k + n <= count && hit < 0; ++k)
                if (visible[k] >= after && matchesAt(k))
                    hit = k;
        } else {
            // k is signed because it has to drop below 0 to end the loop. The match's last
            // character must lie before the old start, so successive matches do not overlap.
            for (std::int64_t k = static_cast<std::int64_t>(count) - n; k >= 0 && hit < 0; --k)
                if (visible[k + n - 1] < after && matchesAt(static_cast<std::uint32_t>(k)))
                    hit = k;
        }
    }
    int result = kDicFindNotFound;
    if (hit >= 0) {
        const std::uint32_t start = visible[hit];
        // The end is one past the last matched character, not past the tags behind it. Matched
        // positions 10, 11 and 15 give the range 10 to 16, six units with the tag inside.
        const std::uint32_t end = visible[hit + n - 1] + 1;
        result = kDicFindFound;
        // The find position moves before the selection is tried, so after kDicFindSelectFailed the
        // next search still continues from this match.
        d->findStart = static_cast<std::uint16_t>(start);
        d->findEnd = static_cast<std::uint16_t>(end);
        if (DicSelectRange(engine, start, end - start) != kDicOk) {
            result = kDicFindSelectFailed;
        } else {
            DicCopyText(d, d->selection.selectedText, kDicSelectedTextUnits - 1, start,
                        end - start, 0);
        }
    }
    DicFreeAs(engine->host.free, visible);
    return result;
}

}  // namespace

int DicFindBodyStart(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return -1;
    bool found = false;
    // A null text is treated like one without "%M": the find position is cleared and the result is
    // -2.
    const std::uint32_t body =
        d->text == nullptr ? 0 : (d->utf16 ? BodyStart<char16_t>(d, &found) : BodyStart<char>(d, &found));
    d->findStart = static_cast<std::uint16_t>(found ? body : 0);
    // The empty range makes the next forward find start at the body's first character. A backward
    // find from here has nothing before it and fails, whereas after a clear to 0 it searches from
    // the text's end.
    d->findEnd = d->findStart;
    return found ? 0 : -2;
}

// The form of the text is not checked here: the byte version needs a byte text and the W version a
// UTF-16 one, with position pointing into the display's own buffer.
const char* DicStepForward(DicEngine* engine, const char* position) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr || d->text == nullptr ? nullptr : StepForward(d, position);
}

const char16_t* DicStepForwardW(DicEngine* engine, const char16_t* position) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr || d->text == nullptr ? nullptr : StepForward(d, position);
}

const char* DicStepBackward(DicEngine* engine, const char* position, const char* bound) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr || d->text == nullptr ? nullptr : StepBackward(d, position, bound);
}

const char16_t* DicStepBackwardW(DicEngine* engine, const char16_t* position,
                                 const char16_t* bound) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr || d->text == nullptr ? nullptr : StepBackward(d, position, bound);
}

int DicCharEqualsNoCase(char a, char b) {
    return SameNoCase(a, b) ? 1 : 0;
}
int DicWcharEqualsNoCase(char16_t a, char16_t b) {
    return SameNoCase(a, b) ? 1 : 0;
}
int DicPatternLastIndexOf(const char* pattern, char c, int i) {
    return LastIndexOf(pattern, c, i);
}
int DicPatternLastIndexOfW(const char16_t* pattern, char16_t c, int i) {
    return LastIndexOf(pattern, c, i);
}
int DicPatternIndexOf(const char* pattern, char c, int i) {
    return IndexOf(pattern, c, i);
}
int DicPatternIndexOfW(const char16_t* pattern, char16_t c, int i) {
    return IndexOf(pattern, c, i);
}
int DicPatternPrefixShift(const char* pattern, int n, int i) {
    return PrefixShift(pattern, n, i);
}
int DicPatternPrefixShiftW(const char16_t* pattern, int n, int i) {
    return PrefixShift(pattern, n, i);
}

// A null pattern and an empty one give the same result, though the empty one is only detected in
// Find. The display's utf16 flag decides the unit size in which the pattern is read, so the caller
// must supply that form.
int DicFindNextInEntry(DicEngine* engine, const void* pattern) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicFindBadEngine;
    if (pattern == nullptr)
        return kDicFindNoPattern;
    return d->utf16 ? Find(engine, static_cast<const char16_t*>(pattern), true)
                    : Find(engine, static_cast<const char*>(pattern), true);
}

// When nothing is found, the find position and the selection stay as they were. The search does
// not wrap round, so repeating the call gives the same answer until the find position changes.
int DicFindPreviousInEntry(DicEngine* engine, const void* pattern) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicFindBadEngine;
    if (pattern == nullptr)
        return kDicFindNoPattern;
    return d->utf16 ? Find(engine, static_cast<const char16_t*>(pattern), false)
                    : Find(engine, static_cast<const char*>(pattern), false);
}
