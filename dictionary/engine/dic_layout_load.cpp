// Loading an entry into the display.
#include "engine/dic_layout_load.h"

#include "engine/dic_database.h"
#include "engine/dic_database_queries.h"
#include "engine/dic_draw_wrappers.h"
#include "engine/dic_engine.h"
#include "engine/dic_entry_mask.h"
#include "engine/dic_layout_lines.h"
#include "engine/dic_markup_parse.h"
#include "engine/dic_markup_style.h"
#include "engine/dic_string.h"
#include "engine/dic_text_step.h"

namespace {

// Moves the engine's current entry into the display and lays out its first batch of lines. The
// order in DicLoadEntryLayout matters: the text kind decides how the text is counted and which
// flags DicResetDisplay sets, the reset clears the line table that layout starts from, and the
// parse must come before DicLayoutLines. A failing step returns its status at once, except
// masking, whose failure is passed over. Text beyond 65535 units is left out, since lengths and
// line starts are stored in 16 bits.
constexpr std::uint32_t kMaxTextUnits = 0xFFFF;

bool IsRightToLeftDatabase(const DicDatabase* database) {
    if (database == nullptr)
        return false;
    switch (database->databaseId) {
    case 2561:
    case 2574:
    case 2576:
    case 2585: return true;
    default: return false;
    }
}

// Units before the terminator, within the buffer and the 16-bit position range.
std::uint32_t TextUnits(const DicEngine* engine, bool utf16) {
    // The capacity counts bytes, so UTF-16 text has half as many units: 200000 bytes give 100000
    // units, which the limit then cuts to 65535. Text without a terminator ends at the limit.
    const std::uint32_t capacity = DicEntryTextCapacity(engine) / (utf16 ? 2 : 1);
    const std::uint32_t limit = capacity < kMaxTextUnits ? capacity : kMaxTextUnits;
    std::uint32_t n = 0;
    if (utf16) {
        const auto* text = reinterpret_cast<const char16_t*>(engine->entryText);
        while (n < limit && text[n] != 0)
            ++n;
    } else {
        while (n < limit && engine->entryText[n] != 0)
            ++n;
    }
    return n;
}

}  // namespace

std::uint32_t DicDisplayTextKind(DicEngine* engine, std::uint32_t dictionaryId) {
    // This id has to be tested before the range below, which would turn it into kind 4.
    if (dictionaryId == 0xFF01)
        return 0;
    if (dictionaryId >= 0xFF00)
        return 4;
    std::uint32_t charset = 8;
    // A failed query gives kind 2, as does a charset that is neither 0 nor 4 to 7, for example 1
    // or 8.
    if (DicGetCharset(engine, dictionaryId, &charset) != kDicOk)
        return 2;
    if (charset == 0)
        return 0;
    return charset >= 4 && charset <= 7 ? charset : 2;
}

// The last line needs only its own height, without spacing below it. With textHeight 100,
// headerGap 10, lineHeight 16 and spacing 4 the count is 74 / 20 + 1 = 4. Division truncates
// toward zero, so a view that is short by less than one step still counts one line: textHeight 20
// gives -6 / 20 + 1 = 1.
std::int32_t DicVisibleLinesFor(const DicDisplay* display, std::int32_t lineHeight,
                                std::int32_t whenZero) {
    const DicGeometry& g = display->geometry;
    const std::int32_t step = lineHeight + g.spacing;
    if (step == 0)
        return whenZero;
    // A header gap taller than the view would give a negative count, which callers use to
    // index lines: no line fits instead.
    const std::int32_t lines =
        (static_cast<std::int32_t>(g.textHeight) - g.headerGap - lineHeight) / step + 1;
    return lines > 0 ? lines : 0;
}

void DicResetDisplay(DicEngine* engine) {
    DicDisplay* d = engine->display;
    // Both flags derive from textKind, which must therefore be set before the reset; single-byte
    // text (kind 2) leaves both at 0.
    d->utf16 = d->textKind == 0 ? 1 : 0;
    d->dbcs = (d->textKind != 0 && d->textKind != 2) ? 1 : 0;
    d->direction = IsRightToLeftDatabase(engine->currentDatabase) ? -1 : 1;
    d->anchor = 0;
    d->topLine = 0;
    d->headerLines = 0;
    const auto lh = static_cast<std::int32_t>(
        DicLineHeightOf(d, static_cast<std::uint16_t>(d->fonts[3])));
    d->visibleLines = DicVisibleLinesFor(d, lh, 1);
    d->redrawAll = 1;
    d->laidOutLines = 0;
    d->layoutComplete = 0;
    d->highlightMode = 0;
    d->highlightStart = d->highlightEnd = 0;
    const std::uint32_t caretColor = d->selection.caretColor;
    DicMemSet(&d->selection, 0, sizeof(d->selection));
    d->selection.caretColor = caretColor;
    // Together with laidOutLines at 0, a zero in lines[0] makes the next layout start at the top
    // of the text.
    DicMemSet(d->lines, 0, sizeof(d->lines));
}

DicStatus DicLoadEntryLayout(DicEngine* engine) {
    DicDisplay* d = engine->display;
    d->topLine = 0;
    d->layoutComplete = 0;
    d->dictionaryId = engine->currentDictionaryId;
    d->textKind = DicDisplayTextKind(engine, d->dictionaryId);
    d->text = nullptr;
    d->textLength = 0;
    if (engine->entryText != nullptr) {
        d->text = engine->entryText;
        d->textLength = static_cast<std::uint16_t>(TextUnits(engine, d->textKind == 0));
    }
    DicResetDisplay(engine);
    d->findStart = d->findEnd = 0;
    DicStatus status = DicParseEntry(d);
    if (status != kDicOk)
        return status;
    // An entry of a database, shown with its headword hidden: mask it and parse again.
    if (engine->currentDatabase != nullptr && (d->displayFlags & kDicFlagNoMasking) == 0 &&
        d->text != nullptr && DicMaskHeadword(engine) == kDicOk) {
        status = DicParseEntry(d);
        if (status != kDicOk)
            return status;
    }
    // Tested after the parse, so a parse error is reported ahead of missing callbacks, and those
    // ahead of missing text.
    if (!DicCallbacksPresent(d, kDicNeedShapes | kDicNeedText))
        return kDicErrCallbacks;
    if (d->text == nullptr)
        return kDicErrNoEntry;
    status = DicLayoutLines(d, -1);
    // A find inside the entry starts at its body, just after %M.
    if (status == kDicOk)
        DicFindBodyStart(engine);
    return status;
}
