// Word postings, their intersection and the result records of a word search.
#include "engine/dic_word_search.h"

#include "engine/dic_alloc.h"
#include "engine/dic_block_reader.h"
#include "engine/dic_block_search.h"
#include "engine/dic_collation.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_headword_block.h"
#include "engine/dic_string.h"

#include <cstring>

namespace {

// Sizes the cursor array of WalkCommon and the word and list arrays of DicWordSearch. SplitWords
// stops at it and CheckLists refuses more, so those arrays are not overrun.
constexpr std::uint32_t kMaxQueryWords = 16;
constexpr std::uint32_t kSiteWordSearch = 68;

// Drops the locator bits outside the entry number. Postings, directory entries and block records
// are all compared through this, so the other bits never affect order or equality.
std::uint32_t Number(std::uint32_t locator) {
    return locator & kDicEntryNumberMask;
}

// Assembles the value bytewise, so p needs no alignment and the machine's byte order plays no
// part: 34 12 gives 0x1234. bytes must not exceed 4.
std::uint32_t Le(const std::uint8_t* p, std::uint32_t bytes) {
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return value;
}

// Code-unit comparison of the key with a word-table text (bytes or UTF-16 units).
int CompareUnits(const DicKeyRules& rules, const DicKeyBuffer& key, const std::uint8_t* text,
                 std::uint32_t textBytes) {
    const std::uint32_t width = rules.Wide() ? 2 : 1;
    for (std::uint32_t i = 0;; i += width) {
        const std::uint32_t a = Le(key.bytes + i, width);
        // A text that fills its field has no terminator; reading past textBytes as zero ends it
        // there without touching the next table record.
        const std::uint32_t b = i + width <= textBytes ? Le(text + i, width) : 0;
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
        // A key that fills its whole buffer counts as equal once all its units have matched.
        if (i + width >= sizeof(key.bytes))
            return 0;
    }
}

// One parsed word record of a word block.
struct WordRecord {
    // Both pointers of a record lead into the unpacked block, so they are valid only until
    // block.data is freed.
    const std::uint8_t* word;  // the text
    std::uint32_t wordBytes;   // with its terminator
    std::uint16_t count;
    const std::uint8_t* postings;
};

// Splits a word block into its records; records that do not lie whole inside it end the walk.
std::uint32_t ParseWords(const DicBlockRecord& block, bool wide, WordRecord* out,
                         std::uint32_t capacity) {
    const std::uint32_t width = wide ? 2 : 1;
    std::uint32_t at = 0;
    std::uint32_t n = 0;
    while (n < capacity && n < block.recordCount && at < block.unpackedSize) {
        // The length byte counts units without the terminator. In byte text a word of length 3
        // with 2 postings takes 1 + 4 + 2 + 8 = 15 bytes, and the next record starts right after
        // it.
        const std::uint32_t length = block.data[at];
        const std::uint32_t wordBytes = (length + 1) * width;
        const std::uint32_t countAt = at + 1 + wordBytes;
        // Must come before the count is read, since the count itself may lie past the end of the
        // block.
        if (countAt + 2 > block.unpackedSize)
            break;
        const std::uint16_t count = static_cast<std::uint16_t>(Le(block.data + countAt, 2));
        const std::uint32_t end = countAt + 2 + 4u * count;
        // The postings must fit and the word must end in a zero unit. Later code copies wordBytes
        // and relies on that terminator.
        if (end > block.unpackedSize || Le(block.data + at + 1 + length * width, width) != 0)
            break;
        out[n++] = WordRecord{block.data + at + 1, wordBytes, count, block.data + countAt + 2};
        at = end;
    }
    return n;
}

// Cursor over one postings list.
struct Cursor {
    const DicWordPostings* list;
    std::uint32_t index;

    bool Done() const { return index >= list->count; }
    // Valid only while Done() is false.
    std::uint32_t Value() const { return Number(list->postings[index]); }
    // To the first posting not below value, by binary search over the rest.
    void Seek(std::uint32_t value) {
        // Starting at index means a cursor never moves backwards. The search needs the postings in
        // ascending order of entry number.
        std::uint32_t lo = index;
        std::uint32_t hi = list->count;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (Number(list->postings[mid]) < value)
                lo = mid + 1;
            else
                hi = mid;
        }
        index = lo;
    }
};

// Walks the common entries of the lists from start in ascending order, calling take(e) for
// each until it returns false.
template <typename Take>
void WalkCommon(const DicWordPostings* lists, std::uint32_t listCount, std::uint32_t start,
                Take take) {
    // At least one list is required: with none, no cursor could be Done and take would be called
    // with 0 again and again. Both callers return or skip the walk in that case.
    Cursor cursors[kMaxQueryWords];
    for (std::uint32_t i = 0; i < listCount; ++i) {
        cursors[i] = Cursor{&lists[i], 0};
        cursors[i].Seek(start);
    }
    for (;;) {
        // The highest current value is the smallest entry that can still be common. For {3, 8, 12}
        // and {8, 9, 12}, high is 8 and the first cursor jumps to it, so 8 is taken; then 12 and 9
        // give high 12, which is taken too.
        std::uint32_t high = 0;
        for (std::uint32_t i = 0; i < listCount; ++i) {
            if (cursors[i].Done())
                return;
            if (cursors[i].Value() > high)
                high = cursors[i].Value();
        }
        bool equal = true;
        for (std::uint32_t i = 0; i < listCount; ++i) {
            cursors[i].Seek(high);
            if (cursors[i].Done())
                return;
            equal = equal && cursors[i].Value() == high;
        }
        // Some cursor has passed high, so the next round starts from a larger value; that is why
        // the loop ends.
        if (!equal)
            continue;
        if (!take(high))
            return;
        // Without this step the entry just taken would be found again.
        for (std::uint32_t i = 0; i < listCount; ++i)
            ++cursors[i].index;
    }
}

// An empty list is an error rather than an empty intersection. A listCount of 0 passes, so callers
// handle it themselves.
DicStatus CheckLists(const DicWordPostings* lists, std::uint32_t listCount) {
    if (lists == nullptr || listCount > kMaxQueryWords)
        return kDicErrNullArgument;
    for (std::uint32_t i = 0; i < listCount; ++i) {
        if (lists[i].count == 0 || lists[i].postings == nullptr)
            return kDicErrEmptyPostings;
    }
    return kDicOk;
}

// The query's words: runs of at least two ASCII letters, each copied NUL-terminated in the
// database's text form.
std::uint32_t SplitWords(const DicKeyRules& rules, const void* query, DicKeyBuffer* words) {
    const std::uint32_t width = rules.Wide() ? 2 : 1;
    const auto* bytes = static_cast<const std::uint8_t*>(query);
    std::uint32_t count = 0;
    std::uint32_t run = 0;
    // Ends a run. A single letter is dropped by leaving count alone and clearing its slot, which
    // the next run then reuses: "a red-fox" gives "red" and "fox".
    auto flush = [&] {
        if (run >= 2 && count < kMaxQueryWords)
            ++count;
        else if (count < kMaxQueryWords)
            std::memset(words[count].bytes, 0, sizeof(words[count].bytes));
        run = 0;
    };
    // Bounds the scan to 4096 bytes if no terminator turns up earlier.
    for (std::uint32_t i = 0; i < 4096; i += width) {
        const std::uint32_t c = Le(bytes + i, width);
        if (c == 0)
            break;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter) {
            flush();
            continue;
        }
        if (count >= kMaxQueryWords)
            continue;
        if (run == 0)
            std::memset(words[count].bytes, 0, sizeof(words[count].bytes));
        // Room is needed for the letters so far, this one and a terminator, hence run + 2. Further
        // letters of an overlong word are dropped and the word is searched in its cut form.
        if ((run + 2) * width <= sizeof(words[count].bytes)) {
            std::memcpy(words[count].bytes + run * width, bytes + i, width);
            ++run;
        }
    }
    flush();
    return count;
}

// The headword block of the word directory that holds entry number e.
std::uint32_t BlockOfEntry(const DicSubTable* sub, std::uint32_t blocks, std::uint32_t e) {
    // Finds the first block whose directory locator is not below e, which treats that locator as
    // the block's last entry. With 40, 90 and 130, entry 41 lies in block 1. A number above them
    // all falls to the last block. blocks must not be 0, or blocks - 1 would wrap.
    std::uint32_t lo = 0;
    std::uint32_t hi = blocks;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (Number(Le(sub->rawDirectory + mid * sub->recordSize + 4, 4)) < e)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < blocks ? lo : blocks - 1;
}

// The record of entry number e in a parsed block (the last probed one when absent).
std::uint32_t RecordOfEntry(const DicParsedBlock& block, std::uint32_t e) {
    // The block must hold at least one record, since count - 1 would wrap at 0; DicWordSearch
    // refuses empty blocks before calling.
    std::uint32_t lo = 0;
    std::uint32_t hi = block.count - 1;
    std::uint32_t mid = 0;
    while (lo <= hi) {
        mid = lo + (hi - lo) / 2;
        const std::uint32_t n = Number(DicRecordLocator(block.records[mid]));
        if (n == e)
            return mid;
        // The index is unsigned, so the search stops at mid 0 instead of letting hi wrap to a huge
        // value.
        if (n < e)
            lo = mid + 1;
        else if (mid == 0)
            break;
        else
            hi = mid - 1;
    }
    return mid;
}

}  // namespace

// Works in two stages: the in-memory word table selects one block, then a binary search inside
// that block finds the word. On success the caller owns both copies in out and releases them with
// DicFreeWordPostings.
DicStatus DicFindWordPostings(DicEngine* engine, DicDatabase* db, const void* word,
                              DicWordPostings* out) {
    if (engine == nullptr || db == nullptr || db->wordTable == nullptr || word == nullptr ||
        out == nullptr || db->wordTable->count == 0)
        return kDicErrNullArgument;
    *out = DicWordPostings{};
    const DicKeyRules rules{engine, db->charset, db->databaseId};
    DicKeyBuffer key;
    DicBuildKey(rules, word, &key);
    const DicWordTable& table = *db->wordTable;
    // Each table record is a 4-byte block offset followed by the text, and table.words points at
    // the text.
    const std::uint32_t textBytes = db->indexInfo->recordSize - 4u;
    // Scans for the first table word not below the key; a key above all of them is looked up in
    // the last block.
    std::uint32_t record = table.count - 1;
    for (std::uint32_t i = 0; i < table.count; ++i) {
        if (CompareUnits(rules, key, table.words[i], textBytes) <= 0) {
            record = i;
            break;
        }
    }
    DicBlockRecord block{};
    // The offset sits in the 4 bytes before the text and is relative to wordBlockBase.
    const std::uint32_t offset = db->indexInfo->wordBlockBase + Le(table.words[record] - 4, 4);
    if (DicStatus status =
            DicReadBlock(engine, &db->file, offset, &block, db->compression, db->blockHeaderDigit))
        return status;
    // The smallest record is 4 bytes: a length byte, a one-byte terminator and a 2-byte count.
    // This array therefore holds every record the block can contain.
    const std::uint32_t most = block.unpackedSize / 4 + 1;
    auto* records = static_cast<WordRecord*>(
        DicAlloc(engine->host.malloc, most * sizeof(WordRecord), kSiteWordSearch));
    if (records == nullptr) {
        DicFreeAs(engine->host.free, block.data);
        return kDicErrNoMemory;
    }
    const std::uint32_t n = ParseWords(block, rules.Wide(), records, most);
    DicStatus status = kDicErrNotFound;
    // Signed, because hi is -1 when the block gave no record and can drop to -1 during the search.
    std::int64_t lo = 0;
    std::int64_t hi = static_cast<std::int64_t>(n) - 1;
    while (lo <= hi) {
        const std::int64_t mid = (lo + hi) / 2;
        DicKeyBuffer text;
        std::memset(text.bytes, 0, sizeof(text.bytes));
        // A word too long for the buffer is cut so that two zero bytes remain, enough to terminate
        // either text form.
        std::memcpy(text.bytes, records[mid].word,
                    records[mid].wordBytes < sizeof(text.bytes) ? records[mid].wordBytes
                                                                 : sizeof(text.bytes) - 2);
        DicKeyBuffer probe;
        DicBuildKey(rules, text.bytes, &probe);
        // Both sides go through DicBuildKey, so the words compare under the database's key rules
        // and not by raw units as in the table scan. The block's words must be in that order for
        // the halving to work.
        const int order = DicCompareKeyBuffers(rules, key, probe);
        if (order < 0) {
            hi = mid - 1;
        } else if (order > 0) {
            lo = mid + 1;
        } else {
            const WordRecord& found = records[mid];
            // Copied out because the block is freed before returning.
            out->word = static_cast<std::uint8_t*>(
                DicAlloc(engine->host.malloc, found.wordBytes, kSiteWordSearch));
            out->postings = static_cast<std::uint32_t*>(
                DicAlloc(engine->host.malloc, 4u * found.count + 4, kSiteWordSearch));
            // Either allocation may have failed alone; freeing through out releases the one that
            // succeeded and leaves out empty.
            if (out->word == nullptr || out->postings == nullptr) {
                DicFreeWordPostings(engine, out);
                status = kDicErrNoMemory;
            } else {
                std::memcpy(out->word, found.word, found.wordBytes);
                for (std::uint32_t i = 0; i < found.count; ++i)
                    out->postings[i] = Le(found.postings + 4 * i, 4);
                out->count = found.count;
                status = kDicOk;
            }
            break;
        }
    }
    DicFreeAs(engine->host.free, records);
    DicFreeAs(engine->host.free, block.data);
    return status;
}

void DicFreeWordPostings(DicEngine* engine, DicWordPostings* postings) {
    if (postings == nullptr)
        return;
    // The structure is reset afterwards, so no pointer to freed memory stays behind.
    DicFreeAs(engine->host.free, postings->word);
    DicFreeAs(engine->host.free, postings->postings);
    *postings = DicWordPostings{};
}

DicStatus DicIntersectPostings(const DicWordPostings* lists, std::uint32_t listCount,
                               std::uint32_t start, std::uint32_t* results, std::uint32_t* count) {
    if (results == nullptr || count == nullptr)
        return kDicErrNullArgument;
    if (DicStatus status = CheckLists(lists, listCount))
        return status;
    // *count is the capacity on entry and the number written on success. It is left alone when the
    // lists are refused.
    const std::uint32_t capacity = *count;
    std::uint32_t found = 0;
    if (listCount > 0 && capacity > 0) {
        WalkCommon(lists, listCount, Number(start), [&](std::uint32_t e) {
            results[found++] = e;
            // Stops the walk as soon as results is full, so the write above never passes the
            // capacity.
            return found < capacity;
        });
    }
    *count = found;
    return kDicOk;
}

// Moves *start back so that DicIntersectPostings, run from it with the same capacity, shows the
// anchor with entries on both sides. *position is the number of entries placed before the anchor,
// and so its index if the anchor is itself common.
DicStatus DicCentreOnEntry(const DicWordPostings* lists, std::uint32_t listCount,
                           std::uint32_t* start, std::uint32_t capacity, std::uint32_t* position) {
    if (start == nullptr || position == nullptr)
        return kDicErrNullArgument;
    if (DicStatus status = CheckLists(lists, listCount))
        return status;
    *position = 0;
    if (listCount == 0 || capacity == 0)
        return kDicOk;
    const std::uint32_t anchor = Number(*start);
    // The anchor takes one place: capacity 5 gives 2 before and 2 after.
    const std::uint32_t half = capacity / 2;
    const std::uint32_t after = capacity - half - 1;
    // The latest common entries before the anchor (a ring of up to capacity - 1), and the
    // number after it, up to what the window shows.
    constexpr std::uint32_t kRing = 512;
    std::uint32_t before[kRing];
    // At least 1, since it is used as a divisor, and at most the size of the array.
    const std::uint32_t ring = capacity - 1 < kRing ? (capacity > 1 ? capacity - 1 : 1) : kRing;
    std::uint32_t seenBefore = 0;
    std::uint32_t seenAfter = 0;
    WalkCommon(lists, listCount, 0, [&](std::uint32_t e) {
        // seenBefore counts on past the ring's size, so the oldest entries are overwritten and the
        // latest ones kept.
        if (e < anchor)
            before[seenBefore++ % ring] = e;
        else if (e > anchor)
            ++seenAfter;
        return seenAfter < after;
    });
    // Fewer entries after the anchor than the window's tail leave room for more before it.
    std::uint32_t takeBefore = seenAfter >= after ? half : capacity - 1 - seenAfter;
    // With common entries 10 to 50 in tens, anchor 40 and capacity 5, one entry follows the
    // anchor, so takeBefore is 5 - 1 - 1 = 3. The start becomes 10 and the anchor's position 3.
    if (takeBefore > seenBefore)
        takeBefore = seenBefore;
    // Entries older than the ring holds have been overwritten and cannot serve as the start.
    if (takeBefore > ring)
        takeBefore = ring;
    *start = takeBefore > 0 ? before[(seenBefore - takeBefore) % ring] : anchor;
    *position = takeBefore;
    return kDicOk;
}

// Splits the query, fetches one postings list per word, intersects them and turns the resulting
// entry numbers into records. list->count is the capacity on entry and the number of records on
// success. A word absent from the index fails the whole search with kDicErrNotFound.
DicStatus DicWordSearch(DicEngine* engine, std::uint32_t dictionaryId, const void* query,
                        const DicResultEntry* start, int centre, DicResultList* list) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (query == nullptr || list == nullptr || list->entries == nullptr)
        return kDicErrNullArgument;
    // Cleared before the database checks, so those failures leave no stale position behind.
    list->current = 0;
    list->found = 0;
    std::uint32_t subTable = 0;
    DicDatabase* db = DicDatabaseOfId(engine, dictionaryId, &subTable);
    if (db == nullptr)
        return kDicErrNotOpen;
    if (!db->hasWordIndex || db->wordTable == nullptr || subTable >= db->subTableCount)
        return kDicErrNotSupported;
    const DicSubTable* sub = db->subTables[subTable];
    const std::uint32_t blocks = DicBlockCount(db, sub);

    const DicKeyRules rules{engine, db->charset, db->databaseId};
    DicKeyBuffer words[kMaxQueryWords];
    const std::uint32_t wordCount = SplitWords(rules, query, words);
    // Zeroed so that the cleanup loop can run over lists that were never filled after an early
    // failure.
    DicWordPostings lists[kMaxQueryWords] = {};
    // The extra 4 bytes keep the request nonzero for an empty list, so a null result means lack of
    // memory.
    auto* results = static_cast<std::uint32_t*>(
        DicAlloc(engine->host.malloc, 4u * list->count + 4, kSiteWordSearch));
    DicStatus status = results != nullptr ? kDicOk : kDicErrNoMemory;
    for (std::uint32_t i = 0; i < wordCount && status == kDicOk; ++i)
        status = DicFindWordPostings(engine, db, words[i].bytes, &lists[i]);

    std::uint32_t found = list->count;
    std::uint32_t from = start != nullptr ? start->locator : 0;
    std::uint32_t position = 0;
    // A query with no usable word succeeds with no results; it must not reach the intersection as
    // an empty set of lists.
    if (status == kDicOk && wordCount == 0)
        found = 0;
    else if (status == kDicOk && start != nullptr && centre)
        status = DicCentreOnEntry(lists, wordCount, &from, list->count, &position);
    // Without centring, from is still the start entry's own locator, so the results begin at that
    // entry or the next common one.
    if (status == kDicOk && wordCount > 0)
        status = DicIntersectPostings(lists, wordCount, from, results, &found);

    // One record per entry number, each headword block read once for the run that lies in it.
    DicParsedBlock block{};
    // No block has this index, so the first result always triggers a read.
    std::uint32_t inHand = 0xFFFFFFFF;
    for (std::uint32_t k = 0; status == kDicOk && k < found; ++k) {
        if (blocks == 0) {
            status = kDicErrNotFound;
            break;
        }
        const std::uint32_t b = BlockOfEntry(sub, blocks, results[k]);
        // Results ascend, so entries of one block follow each other and keeping a single block in
        // hand is enough. The old block is released before its structure is filled again.
        if (b != inHand) {
            DicFreeParsedBlock(engine, &block);
            status = DicReadHeadwordBlock(engine, db, sub, b, &block);
            inHand = b;
            if (status == kDicOk && block.count == 0)
                status = kDicErrNotFound;
            if (status != kDicOk)
                break;
        }
        // Filled while the block is still in hand, as the next block change frees its records.
        DicFillResultEntry(&list->entries[k], block.records[RecordOfEntry(block, results[k])]);
    }
    // Every path after the allocation comes through here, errors included; returning earlier would
    // leak the lists, the results or the block.
    DicFreeParsedBlock(engine, &block);
    for (std::uint32_t i = 0; i < wordCount; ++i)
        DicFreeWordPostings(engine, &lists[i]);
    DicFreeAs(engine->host.free, results);
    // On failure list->count keeps the caller's capacity, though some entries may already have
    // been overwritten.
    if (status != kDicOk)
        return status;
    list->count = found;
    // Falls back to the first record if the centred position lies outside what was found.
    list->current = position < found ? position : 0;
    return kDicOk;
}

// The plain search: no start entry and no centring, so it returns the first common entries up to
// the list's capacity.
DicStatus DicSearchWords(DicEngine* engine, std::uint32_t dictionaryId, const void* query,
                         DicResultList* list) {
    return DicWordSearch(engine, dictionaryId, query, nullptr, 0, list);
}
