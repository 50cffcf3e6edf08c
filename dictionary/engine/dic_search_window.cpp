// Window filling over the match's block and one neighbour.
#include "engine/dic_search_window.h"

#include "engine/dic_database.h"

namespace {

// The records the window may draw on: [before] + block + [after], only one neighbour.
struct Span {
    const DicParsedBlock* before = nullptr;
    const DicParsedBlock* block = nullptr;
    const DicParsedBlock* after = nullptr;

    std::uint32_t Count(const DicParsedBlock* part) const { return part != nullptr ? part->count : 0; }
    std::uint32_t Length() const { return Count(before) + Count(block) + Count(after); }
    const std::uint8_t* At(std::uint32_t i) const {
        if (i < Count(before))
            return before->records[i];
        i -= Count(before);
        if (i < Count(block))
            return block->records[i];
        return after->records[i - Count(block)];
    }
};

}  // namespace

DicStatus DicFillWindow(DicEngine* engine, DicDatabase* db, const DicSubTable* sub,
                        const DicParsedBlock& block, std::uint32_t blockIndex,
                        std::uint32_t match, DicResultList* list) {
    const std::uint32_t capacity = list->count;
    const std::uint32_t blocks = DicBlockCount(db, sub);
    const std::uint32_t n = block.count;
    if (n == 0 || capacity == 0) {
        list->count = 0;
        list->current = 0;
        return kDicOk;
    }
    if (match >= n)
        match = n - 1;
    // The match sits at position half of the window, wantedAfter records follow it. At the
    // dictionary's start the window begins with its first headword; at its end it ends with
    // the last one, so the records before the match then come from the previous block.
    std::uint32_t half = capacity / 2;
    std::uint32_t wantedAfter = capacity - half - 1;
    const std::uint32_t following = n - match - 1;
    if (blockIndex == 0 && match < half) {
        half = match;
    } else if (blockIndex + 1 == blocks && following < wantedAfter) {
        half = capacity - following - 1;
        wantedAfter = following;
    }
    // Before the match the block itself holds enough, or the dictionary starts here: records
    // after the match come from the next block. Otherwise the previous block fills the head.
    const bool useNext = match >= half || blockIndex == 0;
    const bool needNeighbour = useNext ? (following < wantedAfter && blockIndex + 1 < blocks)
                                       : true;
    DicParsedBlock neighbour{};
    Span span;
    span.block = &block;
    if (needNeighbour) {
        const std::uint32_t index = useNext ? blockIndex + 1 : blockIndex - 1;
        if (DicStatus status = DicReadHeadwordBlock(engine, db, sub, index, &neighbour))
            return status;
        (useNext ? span.after : span.before) = &neighbour;
    }
    const std::uint32_t length = span.Length();
    const std::uint32_t matchAt = span.Count(span.before) + match;
    const std::uint32_t filled = capacity < length ? capacity : length;
    std::uint32_t start = matchAt > half ? matchAt - half : 0;
    if (start + filled > length)
        start = length - filled;
    for (std::uint32_t i = 0; i < filled; ++i)
        DicFillResultEntry(&list->entries[i], span.At(start + i));
    list->count = filled;
    list->current = matchAt - start;
    if (needNeighbour)
        DicFreeParsedBlock(engine, &neighbour);
    return kDicOk;
}
