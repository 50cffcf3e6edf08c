// Opening entries into the display.
#include "engine/dic_display_open.h"

#include "engine/dic_display_record.h"
#include "engine/dic_entry_load.h"
#include "engine/dic_layout_load.h"
#include "engine/dic_string.h"

namespace {

// Loads the body; on failure the display shows nothing rather than a stale layout.
DicStatus LoadBody(DicEngine* engine, std::uint32_t dictionaryId, const DicResultEntry* entry) {
    const DicStatus status = DicLoadEntryBody(engine, dictionaryId, entry, nullptr, nullptr, 0);
    if (status != kDicOk) {
        DicDisplayForgetEntry(engine->display);
        return status;
    }
    // The record is copied by value because DicReloadEntry opens the entry again from it. Clearing
    // freeText marks that an entry, not caller text, is shown.
    engine->display->entry = *entry;
    engine->display->freeText = nullptr;
    return kDicOk;
}

// Bytes before the terminator, never more than capacity. UTF-16 ends only at a unit whose two
// bytes are both 0, so the zero half of an ASCII character does not stop the count, and the result
// is always even.
std::uint32_t TextBytes(const std::uint8_t* text, bool utf16, std::uint32_t capacity) {
    std::uint32_t n = 0;
    if (utf16) {
        while (n + 1 < capacity && (text[n] != 0 || text[n + 1] != 0))
            n += 2;
    } else {
        while (n < capacity && text[n] != 0)
            ++n;
    }
    return n;
}

// Appends ASCII text in the entry's form at byte offset *at.
void PutAscii(std::uint8_t* text, std::uint32_t* at, const char* ascii, bool utf16) {
    for (; *ascii != 0; ++ascii) {
        // UTF-16 gets the low byte first, then a 0. Nothing is bounded here; the caller must have
        // reserved the room.
        text[(*at)++] = static_cast<std::uint8_t>(*ascii);
        if (utf16)
            text[(*at)++] = 0;
    }
}

}  // namespace

DicStatus DicOpenEntry(DicEngine* engine, std::uint32_t dictionaryId, const DicResultEntry* entry) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (entry == nullptr)
        return kDicErrNullArgument;
    const DicStatus status = LoadBody(engine, dictionaryId, entry);
    if (status != kDicOk)
        return status;
    return DicLoadEntryLayout(engine);
}

DicStatus DicAppendEntryNote(DicEngine* engine, std::uint32_t dictionaryId,
                             const DicResultEntry* entry, const void* note,
                             std::uint32_t* noteLength) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    // A null note is accepted when its length is 0.
    if (entry == nullptr || noteLength == nullptr || (note == nullptr && *noteLength != 0))
        return kDicErrNullArgument;
    DicStatus status = LoadBody(engine, dictionaryId, entry);
    if (status != kDicOk)
        return status;
    int utf16 = 0;
    // The text form is asked for after the load, since it belongs to the entry just loaded.
    DicCurrentEntryText(engine, &utf16);
    const std::uint32_t capacity = DicEntryTextCapacity(engine);
    std::uint8_t* text = engine->entryText;
    // The note section starts over the old terminator. Markers and new terminator take 6 bytes, or
    // 12 in UTF-16; holding back 8 or 14 leaves 2 spare. Byte text with capacity 1000 and at 900
    // has room for 92. The signed 64-bit type lets a nearly full buffer give a negative room
    // instead of wrapping.
    std::uint32_t at = TextBytes(text, utf16 != 0, capacity);
    // Room for "\n%E", "%e" and the terminator besides the note.
    const std::int64_t room = static_cast<std::int64_t>(capacity) - at - (utf16 ? 14 : 8);
    std::uint32_t used = 0;
    if (room > 0) {
        // The cut for UTF-16 drops an odd last byte, so a room of 91 copies at most 90 and no unit
        // is split.
        used = *noteLength < room ? *noteLength : static_cast<std::uint32_t>(room);
        if (utf16)
            used &= ~1u;
        PutAscii(text, &at, "\n%E", utf16 != 0);
        DicMemCopy(text + at, note, static_cast<int>(used));
        at += used;
        PutAscii(text, &at, "%e", utf16 != 0);
        text[at] = 0;
        if (utf16)
            text[at + 1] = 0;
    }
    // The layout runs even if nothing was appended, so the entry is still shown.
    status = DicLoadEntryLayout(engine);
    // This must be worked out before *noteLength is overwritten with the bytes used. An odd UTF-16
    // length also counts as cut.
    const bool whole = room > 0 && used == *noteLength;
    *noteLength = used;
    return whole ? status : kDicErrNoteCut;
}

DicStatus DicReloadEntry(DicEngine* engine) {
    DicDisplay* d = engine->display;
    // Ids from 0xFF00 up have no entry body to load again, so only the layout is redone.
    if (d->dictionaryId >= 0xFF00)
        return DicLoadEntryLayout(engine);
    // A local copy is passed because LoadBody assigns to d->entry while reading from the pointer
    // it was given.
    const DicResultEntry entry = d->entry;
    return DicOpenEntry(engine, d->dictionaryId, &entry);
}
