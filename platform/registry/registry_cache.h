// The store's read cache: key ids by folded path and values by (key, folded name), kept per
// process and thrown away as soon as any process commits to the registry.
//
// Why: every SQLite read transaction takes and drops a lock on the WAL index, two fcntl calls
// that dominate a settings read (open, probe, read, close is three transactions). Programs read
// the same few settings again and again, and writes are rare.
//
// How a commit is noticed: in WAL mode SQLite keeps the WAL-index header at the start of the
// shared-memory file every connection maps, and each commit rewrites it (its change counter
// and frame count move). The cache keeps a copy of that header taken before it read from the
// database; while the live header still equals the copy, nothing was committed since, so what
// the cache holds is what a read would return now. The header is read without a lock: a read
// torn by a commit in progress differs from the copy and only empties the cache.
//
// Invariants:
//   1. Entries are filled only from reads made after the copy of the header was taken.
//   2. Entries are used and filled only outside an explicit transaction (a transaction's own
//      uncommitted writes are not in the header yet).
//   3. Without a WAL index (the database is not in WAL mode), nothing is cached.
#pragma once

#include <windef.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace nemar::registry {

class ReadCache {
public:
    struct Value {
        bool found = false;
        DWORD type = 0;
        std::string data;
    };

    // Starts using the cache when the connection has a WAL index mapped; call after a read.
    void Attach(sqlite3* db);

    // Checks the live header against the copy and empties the cache when they differ. False
    // when the cache is not usable now (no WAL index).
    bool Refresh();

    std::optional<std::int64_t> FindKey(std::u16string_view foldedPath) const;
    void PutKey(std::u16string_view foldedPath, std::int64_t id);

    const Value* FindValue(std::int64_t key, std::u16string_view foldedName) const;
    void PutValue(std::int64_t key, std::u16string_view foldedName, Value value);

    void Clear();

private:
    static std::string ValueKey(std::int64_t key, std::u16string_view foldedName);

    // The WAL-index header: two 48-byte copies at the start of the first shared-memory region.
    static constexpr std::size_t kHeaderBytes = 96;

    const volatile unsigned char* m_header = nullptr;
    unsigned char m_copy[kHeaderBytes] = {};
    std::unordered_map<std::u16string, std::int64_t> m_keys;
    std::unordered_map<std::string, Value> m_values;
};

}  // namespace nemar::registry
