// Text copy without markup.
#include "engine/dic_line_copy.h"

#include "engine/dic_display_text.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_markup_style.h"
#include "engine/dic_symbols.h"

namespace {

// Copies a stretch of marked-up text into the caller's buffer as plain units, stopping at the
// first piece that does not fit whole. DicCopyText walks the source by position and at each step
// meets a character, a symbol escape or a tag; what is to be kept goes to a Writer. The Writer
// holds the fill count and takes the unit width once from the display, so one walk serves 16-bit
// and byte text. Finish must come last, as it alone writes the terminator.
class Writer {
public:
    // One unit is held back for the terminator, so size must be at least 1: with 0 the unsigned
    // subtraction would wrap to a huge room.
    Writer(const DicDisplay* display, void* out, std::uint32_t size)
        : m_utf16(display->utf16 != 0), m_out(out), m_room(size - 1) {}

    // Writes units whole or not at all.
    bool Put(const std::uint16_t* units, std::uint32_t count) {
        // With size 8 the room is 7: at 6 units written, a two-unit character is refused and the
        // count stays 6.
        if (m_n + count > m_room)
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (m_utf16)
                static_cast<char16_t*>(m_out)[m_n + i] = units[i];
            else
                static_cast<std::uint8_t*>(m_out)[m_n + i] = static_cast<std::uint8_t>(units[i]);
        }
        m_n += count;
        return true;
    }

    bool PutText(const void* text, std::uint32_t count) {
        std::uint16_t units[kDicSymbolTextCapacity] = {};
        for (std::uint32_t i = 0; i < count && i < kDicSymbolTextCapacity; ++i)
            units[i] = m_utf16 ? static_cast<const char16_t*>(text)[i]
                               : static_cast<const std::uint8_t*>(text)[i];
        return Put(units, count < kDicSymbolTextCapacity ? count : kDicSymbolTextCapacity);
    }

    std::uint32_t Finish() {
        if (m_utf16)
            static_cast<char16_t*>(m_out)[m_n] = 0;
        else
            static_cast<std::uint8_t*>(m_out)[m_n] = 0;
        return m_n;
    }

    bool Full() const { return m_n >= m_room; }
    bool Fits(std::uint32_t count) const { return m_n + count <= m_room; }

private:
    bool m_utf16;
    void* m_out;
    std::uint32_t m_room;
    std::uint32_t m_n = 0;
};

}  // namespace

std::uint32_t DicCopyText(const DicDisplay* d, void* out, std::uint32_t size, std::uint32_t start,
                          std::uint32_t length, int convertSymbols) {
    if (out == nullptr || size == 0 || length == 0)
        return 0;
    Writer writer(d, out, size);
    std::uint32_t end = start + length;
    if (end > d->textLength)
        end = d->textLength;
    std::uint32_t p = start;
    if (DicIsLineEnd(DicUnitAt(d, p)))
        ++p;
    while (p < end && !writer.Full()) {
        int opening = 0;
        const std::uint32_t tag = DicTagAt(d, p, &opening);
        if (tag == kDicNoTag) {
            const std::uint32_t units = DicCharUnits(d, p);
            const std::uint16_t c[2] = {DicUnitAt(d, p), DicUnitAt(d, p + 1)};
            char16_t escape[kDicSymbolTextCapacity] = {};
            bool written;
            if (d->utf16 && convertSymbols && DicEscapeFromChar(escape, c[0])) {
                std::uint32_t n = 0;
                while (escape[n] != 0)
                    ++n;
                written = writer.PutText(escape, n);
            } else {
                written = writer.Put(c, units);
            }
            if (!written)
                break;
            p += units;
            continue;
        }
        if (tag == kDicTagEscape) {
            std::uint32_t code = 0;
            const std::uint32_t units = DicEscapeAt(d, p, &code);
            bool written = true;
            // An escape kept as it stands is checked for its full length before its first unit
            // goes out, because the loop below writes unit by unit and could otherwise leave half
            // an escape at the buffer's end.
            if (convertSymbols) {
                char16_t text[kDicSymbolTextCapacity] = {};
                const std::uint32_t n = DicSymbolText(code, text, d->utf16 ? 0 : 1, 1, 0);
                written = writer.PutText(text, n);
            } else if (!writer.Fits(units)) {
                written = false;
            } else {
                for (std::uint32_t i = 0; i < units && written; ++i) {
                    const std::uint16_t u = DicUnitAt(d, p + i);
                    written = writer.Put(&u, 1);
                }
            }
            if (!written)
                break;
            p += units;
            continue;
        }
        // This comes before the hidden-section test, so a section that is left out still leaves
        // its line feed.
        if (opening && (tag == kDicTagBody || (tag == kDicTagPhonetic && d->displayParameter))) {
            const std::uint16_t lf = '\n';
            if (!writer.Put(&lf, 1))
                break;
        }
        // The jump over a hidden section may land past end, which simply ends the loop.
        if (opening && !DicTagShown(d->displayFlags, tag))
            p += DicHiddenSectionLength(d, p, tag);
        else
            p += DicTagTextLength(d->tags, tag, opening);
    }
    return writer.Finish();
}
