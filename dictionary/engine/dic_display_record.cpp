// Creation and release of the display structure.
#include "engine/dic_display_record.h"

#include "engine/dic_alloc.h"
#include "engine/dic_engine.h"
#include "engine/dic_markup_tags.h"
#include "engine/dic_string.h"

DicStatus DicCreateDisplay(DicEngine* engine) {
    const DicHostFunctions& host = engine->host;
    auto* display =
        static_cast<DicDisplay*>(DicAlloc(host.malloc, sizeof(DicDisplay), kDicSiteDisplay));
    void* words = DicAlloc(host.malloc, kDicDisplayWordTableSize, kDicSiteDisplayWords);
    void* styles = DicAlloc(host.malloc, kDicDisplayStyleTableSize, kDicSiteDisplayStyles);
    // All three blocks are requested before this single test, so some of the pointers freed here
    // may be null. engine->display has not been set yet and keeps its value on failure.
    if (display == nullptr || words == nullptr || styles == nullptr) {
        DicFreeAs(host.free, styles);
        DicFreeAs(host.free, words);
        DicFreeAs(host.free, display);
        return kDicErrDisplayMemory;
    }
    // The zero fill must come before the fields below are set, or it would wipe them.
    DicMemSet(display, 0, sizeof(DicDisplay));
    DicMemSet(words, 0, kDicDisplayWordTableSize);
    DicMemSet(styles, 0, kDicDisplayStyleTableSize);
    display->dictionaryId = kDicNoEntryId;
    display->wordTable = static_cast<DicEntryWordTable*>(words);
    display->styleTable = static_cast<DicFontInfoTable*>(styles);
    display->styleBreaksWords = 1;
    display->scrollClamp = 1;
    DicBuildTagTable(display->tags);
    // This points into the engine and is not owned by the display, so DicFreeDisplay leaves it
    // alone.
    display->clusters = &engine->clusterTables;
    engine->display = display;
    return kDicOk;
}

void DicFreeDisplay(DicEngine* engine) {
    DicDisplay* display = engine->display;
    if (display == nullptr)
        return;
    // The side tables go first because their pointers are held in the record, which is freed last.
    DicFreeAs(engine->host.free, display->styleTable);
    DicFreeAs(engine->host.free, display->wordTable);
    DicFreeAs(engine->host.free, engine->display);
}

// Only the state is reset; the text buffer is not freed here, and the style and word tables keep
// their contents. Clearing both the id and text makes DicResetView skip its parse until another
// entry is loaded.
void DicDisplayForgetEntry(DicDisplay* display) {
    if (display == nullptr)
        return;
    display->dictionaryId = kDicNoEntryId;
    display->text = nullptr;
    display->textLength = 0;
    display->anchor = 0;
    display->laidOutLines = 0;
    display->layoutComplete = 0;
    display->topLine = 0;
    display->headerLines = 0;
    display->lines[0] = 0;
    display->selection.start = display->selection.end = 0;
    display->selection.active = 0;
    display->findStart = display->findEnd = 0;
}
