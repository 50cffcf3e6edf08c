// The engine context: one open dictionary engine, created by DicEngineOpen from the host's
// callbacks and destroyed by DicEngineClose. Databases, the search and the display all hang
// off it. Also the handle check every entry point makes and four informational entry points.
#pragma once

#include "engine/dic_cluster_tables.h"
#include "engine/dic_host_callbacks.h"
#include "engine/dic_result.h"

struct DicDatabase;
struct DicDisplay;

inline constexpr std::uint32_t kDicEngineTag = 0x44424944;  // "DIBD" read as little-endian
inline constexpr std::uint32_t kDicEntryTextSize = 0x14000;
inline constexpr std::uint32_t kDicNoEntryId = 0xFF02;

struct DicEngine {
    char versionText[40];
    std::uint32_t tag;           // kDicEngineTag while valid
    std::uint32_t littleEndian;  // 1: file numbers are used as read
    std::uint32_t checkTrailer;
    std::uint32_t checkFileSum;
    std::uint32_t databaseCount;
    DicDatabase* databases;        // newest first
    std::uint16_t* codePageTable;  // decoded code page 949 table, null when none
    std::uint8_t* entryText;       // work buffer of DicEntryTextCapacity bytes
    DicDatabase* currentDatabase;  // of the entry last loaded
    DicResultEntry currentEntry;
    std::uint32_t currentDictionaryId;  // kDicNoEntryId when none
    std::uint32_t enlargedBufferSize;   // 0 until a database enlarges the entry text buffer
    std::uint32_t formatVersion;
    DicHostFunctions host;
    std::uint32_t userWord;
    DicDisplay* display;
    DicDatabase* lookupCache;  // found by the last lookup by database id
    DicClusterTables clusterTables;
};

// Creates an engine into *out from the callbacks. 0, or 1201 (out or callbacks null, or a
// required callback missing; nothing written), 1000 (memory; *out stays null), 2000 (display
// memory), or the code-page table loader's code (1100, 1101, 1311, 1314, 1000). Everything
// allocated is released on failure.
DicStatus DicEngineOpen(DicEngine** out, const DicHostCallbacks* callbacks);

// Closes every database, frees the engine and sets *handle to null. 1200 for a null address,
// a null engine or a bad tag.
DicStatus DicEngineClose(DicEngine** handle);

// 1 when engine is not null and its tag is valid.
int DicIsValidEngine(const DicEngine* engine);

// Writes "Oct 19 2011 14:20:35" and returns 1 when it fits (size 21 or more); otherwise writes
// an empty string (when buffer is not null) and returns 0.
int DicGetBuildDate(char* buffer, std::uint32_t size);

DicStatus DicSetUserData(DicEngine* engine, std::uint32_t value);
DicStatus DicGetUserData(const DicEngine* engine, std::uint32_t* out);

// 1 when n is the engine's format version (4).
int DicIsFormatVersion(const DicEngine* engine, std::uint32_t n);

// Bytes of the engine's entry text buffer.
std::uint32_t DicEntryTextCapacity(const DicEngine* engine);

// Replaces the entry text buffer by one of size bytes (kept as the enlarged size). The new
// buffer is asked for first, so on failure (1000) the old buffer and size stay. The loaded
// entry lived in the old buffer: the engine's current entry and the display's text are
// forgotten, so nothing keeps pointing into freed memory.
DicStatus DicEnlargeEntryText(DicEngine* engine, std::uint32_t size);
