// Opening entries into the display.
#include "engine/dic_display_open.h"

#include "engine/dic_display_record.h"
#include "engine/dic_display_setup.h"
#include "engine/dic_layout_load.h"

DicStatus DicOpenEntry(DicEngine* engine, std::uint32_t dictionaryId, const DicResultEntry* entry) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (entry == nullptr)
        return kDicErrNullArgument;
    (void)dictionaryId;
    // The entry body loader comes with the search half of the engine.
    return kDicErrNotImplemented;
}

DicStatus DicReloadEntry(DicEngine* engine) {
    DicDisplay* d = engine->display;
    if (d->dictionaryId >= 0xFF00)
        return DicLoadEntryLayout(engine);
    const DicResultEntry entry = d->entry;
    return DicOpenEntry(engine, d->dictionaryId, &entry);
}
