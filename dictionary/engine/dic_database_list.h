// The engine's list of open databases (newest first, database ids unique) and the scheme by
// which a caller's dictionary id names a database and one of its sub-dictionaries. Every
// search, entry load and display call starts with the lookup here.
#pragma once

#include "engine/dic_types.h"

struct DicDatabase;
struct DicDirectoryPair;
struct DicEngine;
struct DicSuidPair;

// Ids that never name a database: caller text in code page 949 or UTF-16, and "no entry".
inline constexpr std::uint32_t kDicTextCp949Id = 0xFF00;
inline constexpr std::uint32_t kDicTextUtf16Id = 0xFF01;

// Tables a caller loaded already, handed to DicAddDatabase instead of reading them from the
// file; the database uses but does not own them.
struct DicPreloadedTables {
    std::int32_t count;                    // n >= 1
    DicDirectoryPair* const* directories;  // n directory-pair tables, one per sub-table
    DicSuidPair* suidTable;
};

// Opens the file at path and lists it. 0, or 1200, 1201 (null path, malformed preloaded
// tables), 1100 (open), 1000, 1310 (a database with the same id is listed), 1309 and 1313
// (trailer and checksum, when the engine checks them) and the header reader's codes. On
// failure nothing is listed and the file is closed.
DicStatus DicAddDatabase(DicEngine* engine, const char16_t* path,
                         const DicPreloadedTables* preloaded);

// Reads a file's header and reports its database id (0xFF02 on a header error) without
// listing it. 1200 for a bad engine, 1201 for a null path; on a failure to open or allocate
// *id is not written. Returns the header reader's code.
DicStatus DicProbeDatabase(DicEngine* engine, const char16_t* path, std::uint32_t* id);

// Closes and unlists one database; 1402 when it is not listed.
DicStatus DicRemoveDatabase(DicEngine* engine, std::uint32_t databaseId);

// Re-opens every listed file (after storage went away and came back): each stream is closed
// and opened again; a database whose file fails to open is removed. 1603 when any failed,
// else 0; 1200 for a bad handle.
DicStatus DicReopenDatabases(DicEngine** handle);

// Closes and frees every listed database.
void DicCloseAll(DicEngine* engine);

// The listed record with databaseId, or null. With predecessor, also the record before it
// (null for the head).
DicDatabase* DicFindDatabase(DicEngine* engine, std::uint32_t databaseId,
                             DicDatabase** predecessor);

// The database id a dictionary id names, and in *subTable (when given) its sub-table.
std::uint32_t DicMapDictionaryId(std::uint32_t dictionaryId, std::uint32_t* subTable);

// The listed database a dictionary id names, or null.
DicDatabase* DicDatabaseOfId(DicEngine* engine, std::uint32_t dictionaryId,
                             std::uint32_t* subTable);

// Pushes a record onto the list front and counts it.
void DicLinkDatabase(DicEngine* engine, DicDatabase* database);

// Frees a record and everything it owns, closing its file; clears *slot.
void DicFreeDatabase(DicEngine* engine, DicDatabase** slot);
