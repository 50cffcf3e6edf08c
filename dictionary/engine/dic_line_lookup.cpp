// Table lookups of the display.
#include "engine/dic_line_lookup.h"

#include "engine/dic_markup_parse.h"

// Finds table entries by text position, mostly by halving a range of ascending entries.
// DicStyleRecordAt compares with the start of the record after mid, so its table needs a readable
// entry beyond the count. DicStyleRecordNear walks from a cursor kept in the table, which pays off
// when successive positions are close; the other lookups keep no state.
std::int32_t DicStyleRecordAt(const DicFontInfoTable* table, std::uint32_t position) {
    if (table->count == 0)
        return -1;
    std::int32_t lo = 0;
    std::int32_t hi = static_cast<std::int32_t>(table->count) - 1;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const std::uint32_t start = table->records[mid].start;
        if (start <= position && position < table->records[mid + 1].start)
            return mid;
        if (position >= start)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

DicFontInfo DicStyleRecordNear(const DicDisplay* display, std::uint32_t position) {
    DicFontInfoTable* table = display->styleTable;
    const std::uint32_t n = table->count;
    if (n == 0 || table->records[0].start > position)
        return DicBaseStyle(display);
    // A cursor past the table is brought to the last record. The backward walk cannot run out, as
    // record 0 is already known to start at or before the position.
    std::uint32_t cursor = table->cursor < n ? table->cursor : n - 1;
    while (cursor > 0 && table->records[cursor].start > position)
        --cursor;
    while (cursor + 1 < n && table->records[cursor + 1].start <= position)
        ++cursor;
    // The display is const, but the table behind its pointer is not: this moves a cursor shared by
    // all callers.
    table->cursor = cursor;
    return table->records[cursor];
}

std::int32_t DicParagraphAt(const DicParagraphTable* table, std::uint32_t position) {
    std::int32_t lo = 0;
    std::int32_t hi = static_cast<std::int32_t>(table->count) - 1;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const DicParagraph& p = table->entries[mid];
        if (p.start <= position && position < p.end)
            return mid;
        if (position >= p.start)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

std::int32_t DicParagraphDirectionAt(const DicDisplay* display, std::uint32_t position) {
    const std::int32_t index = DicParagraphAt(&display->paragraphs, position);
    return index < 0 ? 1 : display->paragraphs.entries[index].direction;
}

std::int32_t DicBracketAt(const DicBracketTable* table, std::uint32_t position, int byOpening) {
    if (!byOpening) {
        // Closing positions of nested pairs are not in order: scan them.
        for (std::uint32_t i = 0; i < table->count; ++i) {
            if (table->entries[i].close == position)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    // Relies on the opening positions being in ascending order.
    std::int32_t lo = 0;
    std::int32_t hi = static_cast<std::int32_t>(table->count) - 1;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const std::uint32_t at = table->entries[mid].open;
        if (at == position)
            return mid;
        if (position > at)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

std::int32_t DicLineOfPosition(const DicDisplay* display, std::uint32_t position) {
    std::int32_t lo = 0;
    std::int32_t hi = display->laidOutLines - 1;
    std::int32_t found = -1;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        if (display->lines[mid] <= position) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}
