// Opening and closing an engine, the handle check and the small informational entry points.
#include "engine/dic_engine.h"

#include "engine/dic_alloc.h"
#include "engine/dic_code_page_table.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_display_record.h"
#include "engine/dic_string.h"

namespace {

constexpr char kVersionText[] = "Seekmatic 3.17.1110.1";
constexpr char kBuildDate[] = "Oct 19 2011";
constexpr char kBuildTime[] = "14:20:35";

// The callbacks left out of this test (unused, codePageToWide and rand) may be null and are copied
// into the engine as they come.
bool HasRequiredCallbacks(const DicHostCallbacks& c) {
    // tell is required although only the size checks of the file reader call it.
    return c.open != nullptr && c.close != nullptr && c.read != nullptr && c.seek != nullptr &&
           c.tell != nullptr && c.malloc != nullptr && c.free != nullptr;
}

// The initialiser is positional, so the order here must follow the member order of
// DicHostFunctions.
DicHostFunctions CopyFunctions(const DicHostCallbacks& c) {
    return DicHostFunctions{c.open,   c.close,          c.read,   c.seek, c.tell,
                            c.unused, c.codePageToWide, c.malloc, c.free, c.rand};
}

// Releases what a failed open obtained, in reverse order.
void ReleasePartial(DicEngine* engine) {
    // Taken out first because the last call frees the engine that holds this pointer.
    const DicFreeFn freeRoutine = engine->host.free;
    DicFreeAs(freeRoutine, engine->codePageTable);
    DicFreeDisplay(engine);
    DicFreeAs(freeRoutine, engine->entryText);
    engine->tag = 0;
    freeRoutine(engine, 0);
}

}  // namespace

DicStatus DicEngineOpen(DicEngine** out, const DicHostCallbacks* callbacks) {
    if (out == nullptr || callbacks == nullptr || !HasRequiredCallbacks(*callbacks))
        return kDicErrNullArgument;
    *out = nullptr;
    // The engine's own copy of the callbacks does not exist yet, so this block comes straight from
    // the caller's malloc.
    auto* engine =
        static_cast<DicEngine*>(DicAlloc(callbacks->malloc, sizeof(DicEngine), kDicSiteEngine));
    if (engine == nullptr)
        return kDicErrNoMemory;
    // Pointers not yet obtained are therefore null when a later step fails and ReleasePartial
    // runs, and an enlargedBufferSize of 0 selects the standard text capacity.
    DicMemSet(engine, 0, sizeof(DicEngine));
    // Copying at most 39 of the 40 bytes leaves the last zero of the fill above as terminator.
    DicStrCopyN(engine->versionText, kVersionText, sizeof(engine->versionText) - 1);
    engine->checkTrailer = callbacks->checkTrailer;
    engine->checkFileSum = callbacks->checkFileSum;
    engine->littleEndian = 1;
    // Must come before the first ReleasePartial call, which frees through engine->host.
    engine->host = CopyFunctions(*callbacks);

    engine->entryText = static_cast<std::uint8_t*>(
        DicAlloc(engine->host.malloc, kDicEntryTextSize, kDicSiteEntryText));
    if (engine->entryText == nullptr) {
        ReleasePartial(engine);
        return kDicErrNoMemory;
    }
    DicMemSet(engine->entryText, 0, kDicEntryTextSize);
    engine->currentDictionaryId = kDicNoEntryId;
    engine->formatVersion = kDicFormatVersion;
    // From here DicIsValidEngine accepts the engine, so the display and table steps below receive
    // one that passes the handle check.
    engine->tag = kDicEngineTag;

    if (DicStatus status = DicCreateDisplay(engine)) {
        ReleasePartial(engine);
        return status;
    }
    if (callbacks->codePageTablePath != nullptr) {
        // The table stays the engine's own: a second engine, or this one closing, never
        // changes what another engine's lookups see.
        if (DicStatus status = DicLoadCodePageTable(engine, callbacks->codePageTablePath,
                                                    &engine->codePageTable)) {
            ReleasePartial(engine);
            return status;
        }
    }
    // The caller's handle is set only after this last step, so it stays null until the engine is
    // complete.
    DicBuildClusterTables(&engine->clusterTables);
    *out = engine;
    return kDicOk;
}

DicStatus DicEngineClose(DicEngine** handle) {
    if (handle == nullptr || !DicIsValidEngine(*handle))
        return kDicErrBadHandle;
    DicEngine* engine = *handle;
    // Databases are closed first, while the engine's host functions and buffers still exist.
    DicCloseAll(engine);
    DicFreeAs(engine->host.free, engine->codePageTable);
    DicFreeAs(engine->host.free, engine->entryText);
    DicFreeDisplay(engine);
    // DicIsValidEngine goes by this word, so it is cleared while the block still belongs to the
    // engine.
    engine->tag = 0;
    engine->host.free(engine, 0);
    *handle = nullptr;
    return kDicOk;
}

int DicIsValidEngine(const DicEngine* engine) {
    return (engine != nullptr && engine->tag == kDicEngineTag) ? 1 : 0;
}

int DicGetBuildDate(char* buffer, std::uint32_t size) {
    if (buffer == nullptr)
        return 0;
    // 11 characters, 1 for the space, 8 characters and 1 for the terminator make 21, so a size of
    // 20 gives an empty string and 0.
    const std::uint32_t needed = DicStrLen(kBuildDate) + 1 + DicStrLen(kBuildTime) + 1;
    if (size < needed) {
        if (size > 0)
            buffer[0] = '\0';
        return 0;
    }
    // These copies take no size; the check above is what keeps them inside the buffer.
    DicStrCopy(buffer, kBuildDate);
    DicStrCat(buffer, " ");
    DicStrCat(buffer, kBuildTime);
    return 1;
}

DicStatus DicSetUserData(DicEngine* engine, std::uint32_t value) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    engine->userWord = value;
    return kDicOk;
}

DicStatus DicGetUserData(const DicEngine* engine, std::uint32_t* out) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (out == nullptr)
        return kDicErrNullArgument;
    *out = engine->userWord;
    return kDicOk;
}

int DicIsFormatVersion(const DicEngine* engine, std::uint32_t n) {
    return (engine != nullptr && engine->formatVersion == n) ? 1 : 0;
}

std::uint32_t DicEntryTextCapacity(const DicEngine* engine) {
    return engine->enlargedBufferSize != 0 ? engine->enlargedBufferSize : kDicEntryTextSize;
}

// Needs a valid engine and a nonzero size, because DicEntryTextCapacity reads an enlarged size of
// 0 as the standard one.
DicStatus DicEnlargeEntryText(DicEngine* engine, std::uint32_t size) {
    void* slot = engine->entryText;
    if (DicReplaceBlock(engine->host.malloc, engine->host.free, &slot, size, kDicSiteEntryText) ==
        nullptr)
        return kDicErrNoMemory;
    // Pointer and size change together, since the formatter bounds its writes by
    // DicEntryTextCapacity.
    engine->entryText = static_cast<std::uint8_t*>(slot);
    engine->enlargedBufferSize = size;
    // The loaded entry's text was in the old buffer.
    DicMemSet(engine->entryText, 0, size);
    engine->currentDatabase = nullptr;
    engine->currentDictionaryId = kDicNoEntryId;
    DicMemSet(&engine->currentEntry, 0, sizeof(engine->currentEntry));
    DicDisplayForgetEntry(engine->display);
    return kDicOk;
}
