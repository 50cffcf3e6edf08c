// Reading DIALOG and DIALOGEX templates. Resource data carries no alignment promise, so every
// value is copied out byte by byte through a bounds-checked cursor.
#include "dialog_template.h"

#include <nemar/dialog_api.h>

#include <cstring>

namespace nemar::dialogs {
namespace {

// Parses both template forms into a DialogTemplate with one forward-moving cursor.
// ReadDialogTemplate works out the form from the first two words, reads the header and the
// optional font, then calls ReadItem for each control. Fields must be read in exactly their stored
// order, since each read sets where the next begins. A failed read makes the cursor fail for good,
// so the steps between need no checks and the result is judged once at the end.
constexpr WORD kExtendedSignature = 0xFFFF;

class Cursor {
public:
    Cursor(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }

    template <class T>
    T Read() {
        T value{};
        // m_at never passes m_size, so this subtraction cannot wrap, whereas adding to m_at could
        // overflow. After a failure every read returns zero without moving.
        if (!m_ok || m_size - m_at < sizeof(T)) {
            m_ok = false;
            return value;
        }
        std::memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }

    std::u16string ReadString() {
        std::u16string text;
        for (;;) {
            char16_t c = Read<char16_t>();
            // Stops at a failed read as well as at the NUL, so an unterminated string cannot loop
            // forever.
            if (!m_ok || c == 0)
                return text;
            text.push_back(c);
        }
    }

    // A WORD 0 (nothing), 0xFFFF and an ordinal, or a NUL-terminated string.
    NameOrOrdinal ReadNameOrOrdinal() {
        NameOrOrdinal value;
        // Looks without consuming, because the word may be a string's first character. A zero word
        // needs no case of its own: ReadString consumes it and gives an empty name with hasOrdinal
        // false.
        WORD first = Peek();
        if (first == 0xFFFF) {
            Read<WORD>();
            value.ordinal = Read<WORD>();
            value.hasOrdinal = true;
        } else {
            value.name = ReadString();
        }
        return value;
    }

    std::vector<BYTE> ReadBytes(std::size_t count) {
        // Checked before the vector is made, so an oversized count costs no allocation.
        if (!m_ok || m_size - m_at < count) {
            m_ok = false;
            return {};
        }
        std::vector<BYTE> bytes(m_data + m_at, m_data + m_at + count);
        m_at += count;
        return bytes;
    }

    // Items start on DWORD boundaries of the template.
    void AlignToDword() {
        // Rounds the offset from the template's start, not the memory address: 21 becomes 24, and
        // 24 stays 24. Padding that would run past the end counts as truncation.
        std::size_t aligned = (m_at + 3) & ~std::size_t{3};
        if (aligned > m_size)
            m_ok = false;
        else
            m_at = aligned;
    }

private:
    WORD Peek() {
        WORD value = Read<WORD>();
        // Steps back only after a successful read, since a failed one did not move the position.
        if (m_ok)
            m_at -= sizeof(WORD);
        return value;
    }

    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

void ReadGeometry(Cursor& in, short* x, short* y, short* cx, short* cy) {
    *x = in.Read<short>();
    *y = in.Read<short>();
    *cx = in.Read<short>();
    *cy = in.Read<short>();
}

DialogItem ReadItem(Cursor& in, bool extended) {
    DialogItem item;
    in.AlignToDword();
    if (extended) {
        // Not kept, but it must be read to reach the styles, which the two forms store in opposite
        // order.
        in.Read<DWORD>();  // help id
        item.exStyle = in.Read<DWORD>();
        item.style = in.Read<DWORD>();
    } else {
        item.style = in.Read<DWORD>();
        item.exStyle = in.Read<DWORD>();
    }
    ReadGeometry(in, &item.x, &item.y, &item.cx, &item.cy);
    item.id = extended ? static_cast<int>(in.Read<DWORD>()) : in.Read<WORD>();
    item.windowClass = in.ReadNameOrOrdinal();
    item.title = in.ReadNameOrOrdinal();
    // The creation data's size: in the extended form the bytes that follow it; in the plain
    // form it counts its own WORD as well.
    WORD count = in.Read<WORD>();
    // A plain count of 6 leaves 4 data bytes. Counts of 0 and 1 give 0, because the unsigned
    // subtraction would otherwise wrap to a huge size.
    std::size_t bytes = extended ? count : (count >= sizeof(WORD) ? count - sizeof(WORD) : 0);
    item.creationData = in.ReadBytes(bytes);
    return item;
}

}  // namespace

std::optional<DialogTemplate> ReadDialogTemplate(const void* data, std::size_t size) {
    if (!data)
        return std::nullopt;
    Cursor in(static_cast<const BYTE*>(data), size);
    DialogTemplate dialog;
    WORD version = in.Read<WORD>();
    WORD signature = in.Read<WORD>();
    // Both words have to match. In a plain template these same four bytes are the style.
    const bool extended = version == 1 && signature == kExtendedSignature;
    WORD count = 0;
    if (extended) {
        in.Read<DWORD>();  // help id
        dialog.exStyle = in.Read<DWORD>();
        dialog.style = in.Read<DWORD>();
    } else {
        // Starts over at offset 0, as the two words just read belong to the style.
        Cursor again(static_cast<const BYTE*>(data), size);
        in = again;
        dialog.style = in.Read<DWORD>();
        dialog.exStyle = in.Read<DWORD>();
    }
    count = in.Read<WORD>();
    ReadGeometry(in, &dialog.x, &dialog.y, &dialog.cx, &dialog.cy);
    dialog.menu = in.ReadNameOrOrdinal();
    dialog.windowClass = in.ReadNameOrOrdinal();
    dialog.title = in.ReadString();
    // The font fields exist only with this style bit; reading them without it would swallow the
    // first item's bytes.
    if (dialog.style & DS_SETFONT) {
        DialogFont font;
        font.pointSize = in.Read<WORD>();
        if (extended) {
            font.weight = in.Read<WORD>();
            font.italic = in.Read<BYTE>() != 0;
            font.charset = in.Read<BYTE>();
        }
        font.face = in.ReadString();
        dialog.font = font;
    }
    // Checking ok() ends the loop at the first broken item instead of adding empty ones up to the
    // stated count.
    for (WORD i = 0; i < count && in.ok(); ++i)
        dialog.items.push_back(ReadItem(in, extended));
    if (!in.ok())
        return std::nullopt;
    return dialog;
}

std::u16string PredefinedClassName(WORD ordinal) {
    switch (ordinal) {
        case 0x80: return u"BUTTON";
        case 0x81: return u"EDIT";
        case 0x82: return u"STATIC";
        case 0x83: return u"LISTBOX";
        case 0x84: return u"SCROLLBAR";
        case 0x85: return u"COMBOBOX";
        default: return {};
    }
}

}  // namespace nemar::dialogs
