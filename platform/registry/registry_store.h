// The registry's storage: one SQLite database per device root (<root>/registry.db, WAL mode),
// opened lazily by each process that uses the registry and reopened when the process is
// pointed at another device. The Win32 calls (registry_api.cpp) and the REGEDIT4 import work
// on keys and values through the Store; handles, buffers and Win32 argument rules stay there.
//
// Layout of the database (user_version 1):
//   reg_key(id, parent, path, name, written)
//     id       row id, never reused (AUTOINCREMENT), so a handle to a deleted key stays dead
//     parent   the parent key's id; NULL for the four predefined roots
//     path     the case-folded full path ("hkey_local_machine\nemar\config") as UTF-16BE, so
//              byte order is code-unit order: one indexed lookup finds any key, a key's subtree
//              is the range [path + "\", path + "]"), and sub-keys enumerate in folded order
//     name     the last component as created (UTF-16, host order)
//     written  last write time (FILETIME, host UTC)
//   reg_value(id, key, fold, name, type, data)
//     id       row id: values enumerate in the order they were first written
//     fold     case-folded name (UTF-16, host order); (key, fold) is unique
//     name     the name as first written; data: the exact bytes written
//
// Reads are served from a per-process cache while no process has committed since they were
// made (registry_cache.h).
// Durability: synchronous=NORMAL in WAL mode, so a committed write survives a crash of any
// process; RegFlushKey checkpoints and syncs, which also covers a host crash.
// Concurrency: within a process one connection serves every thread under one lock; between
// processes SQLite's locks serialise writers (every write is one IMMEDIATE transaction) and a
// writer that finds the database busy waits up to kBusyTimeoutMs, then the call is retried.
#pragma once

#include "registry_cache.h"

#include <windef.h>
#include <winerror.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nemar::registry {

// A key as the store knows it: its row id and its case-folded full path, from which the paths
// of its sub-keys are built.
struct KeyRef {
    std::int64_t id = 0;
    std::u16string path;
};

struct StoredValue {
    DWORD type = 0;
    std::string data;     // the exact bytes written
    std::u16string name;  // as first written (filled by EnumValue only)
};

struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;  // characters
    DWORD values = 0;
    DWORD maxValueNameLength = 0;  // characters
    DWORD maxValueSize = 0;        // bytes, as a query reports them (TerminatedSize)
    FILETIME lastWrite{};
};

// Longest key name component and value name, in characters.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;

// Splits a sub-key path at backslashes, dropping empty components (a leading, trailing or
// doubled backslash). ERROR_INVALID_PARAMETER when a component is longer than
// kMaxKeyNameLength. Null gives no components.
DWORD SplitSubKey(const WCHAR* subKey, std::vector<std::u16string_view>* parts);

// The size a query reports for a value: for REG_SZ and REG_EXPAND_SZ the bytes with a
// terminating NUL the writer may have left out (and a pad byte for an odd count), for
// REG_MULTI_SZ with the closing double NUL; for other types the stored size.
std::size_t TerminatedSize(DWORD type, std::string_view data);

// True when the type holds UTF-16 text.
bool IsStringType(DWORD type);

class Store {
public:
    explicit Store(std::uint64_t generation) : m_generation(generation) {}
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating when missing) the registry of the device at root. ERROR_NOT_READY when
    // no root is set or it does not exist; other errors as MapSqliteError.
    DWORD Open(const std::string& root);

    // The device generation this store was opened for.
    std::uint64_t Generation() const { return m_generation; }

    // One of the four predefined keys; ERROR_INVALID_HANDLE for any other value.
    DWORD Root(HKEY predefined, KeyRef* out) const;
    bool IsRoot(const KeyRef& key) const;

    // The key at base\parts. ERROR_FILE_NOT_FOUND when it does not exist (ERROR_KEY_DELETED
    // when base itself is gone).
    DWORD OpenKey(const KeyRef& base, const std::vector<std::u16string_view>& parts, KeyRef* out);
    // As OpenKey, creating the key and its missing parents; created tells whether the last
    // component was new.
    DWORD CreateKey(const KeyRef& base, const std::vector<std::u16string_view>& parts, KeyRef* out,
                    bool* created);
    // Deletes the key and its whole subtree. ERROR_ACCESS_DENIED for a predefined key.
    DWORD DeleteTree(const KeyRef& key);

    // foldedName: the value name after FoldCase. ERROR_FILE_NOT_FOUND when missing.
    DWORD QueryValue(const KeyRef& key, std::u16string_view foldedName, StoredValue* out);
    DWORD SetValue(const KeyRef& key, std::u16string_view name, DWORD type, const BYTE* data,
                   std::size_t size);
    DWORD DeleteValue(const KeyRef& key, std::u16string_view name);

    // ERROR_NO_MORE_ITEMS past the end.
    DWORD EnumKey(const KeyRef& key, DWORD index, std::u16string* name, FILETIME* written);
    DWORD EnumValue(const KeyRef& key, DWORD index, StoredValue* out);
    DWORD QueryInfo(const KeyRef& key, KeyInfo* out);

    // Checkpoints the WAL into the database file and syncs it.
    DWORD Flush();

    // Groups several calls into one transaction (the REGEDIT4 import). Calls inside join it.
    DWORD Begin();
    DWORD Commit();
    void Rollback();

    // Gives up the connection without closing it: used in a child after fork(), where closing
    // would disturb the parent's locks.
    void Abandon();

    enum StatementId : int;

private:
    class Statement;
    class Transaction;

    sqlite3_stmt* Prepare(StatementId id);
    DWORD InitSchema();
    DWORD LoadRoots();
    DWORD FindKeyId(std::u16string_view foldedPath, std::int64_t* id);
    DWORD KeyExists(std::int64_t id);
    DWORD Touch(std::int64_t id);
    DWORD Exec(const char* sql);
    template <class F>
    DWORD ChangeValues(const KeyRef& key, F&& change);

    // True when reads may use the cache now: a WAL index to check, and no explicit
    // transaction open (see registry_cache.h).
    bool CacheUsable();

    sqlite3* m_db = nullptr;
    std::uint64_t m_generation;
    ReadCache m_cache;
    std::vector<sqlite3_stmt*> m_statements;
    KeyRef m_roots[4];
};

// Windows error code for an SQLite result code.
DWORD MapSqliteError(int rc);

// The process's store for the current device, held under the registry lock for the life of
// the access. Opening or reopening happens here; store() is null when that failed (error()).
class StoreAccess {
public:
    StoreAccess();
    Store* store() const { return m_store; }
    DWORD error() const { return m_error; }

private:
    std::unique_lock<std::mutex> m_lock;
    Store* m_store = nullptr;
    DWORD m_error = ERROR_SUCCESS;
};

// How often a call that met a busy database (ERROR_BUSY after the busy timeout) is run again.
inline constexpr int kBusyRetries = 3;

// Runs fn(Store&) -> DWORD with the current device's store; the store's open error when it
// cannot be opened. Each call is atomic, so a busy result is simply retried.
template <class F>
DWORD WithStore(F&& fn) {
    for (int attempt = 0;; ++attempt) {
        StoreAccess access;
        if (!access.store())
            return access.error();
        DWORD result = fn(*access.store());
        if (result != ERROR_BUSY || attempt == kBusyRetries)
            return result;
    }
}

}  // namespace nemar::registry
