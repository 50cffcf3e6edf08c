// The registry's SQLite store: opening per device, the schema, cached statements and the
// key and value operations. See registry_store.h for the layout and its invariants.
#include "registry/registry_store.h"

#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winreg.h>

#include <sqlite3.h>

#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <cassert>
#include <chrono>
#include <cstring>

// Maps registry keys and values onto rows of a per-device SQLite database. An access starts in
// StoreAccess, which takes the process lock and opens or reuses one Store; Open has to succeed
// first, since it sizes the statement table and loads the root ids. Path lookups and single-value
// queries try the read cache before running a prepared Statement. Writes run in a Transaction,
// check by row id that the key still exists, and roll back on an early return unless they joined
// an outer transaction. SQLite result codes become Windows errors on the way out.
NEMAR_TRACE_CHANNEL(reg);

namespace nemar::registry {

namespace {

// How long a process waits for another one's write to finish before the call gives up with
// ERROR_BUSY (and WithStore tries again). Writes are single small transactions; a whole model
// import takes a few milliseconds, so 5 s only runs out when a process hangs inside one.
constexpr int kBusyTimeoutMs = 5000;

constexpr int kSchemaVersion = 1;

// Seconds from 1601-01-01 (FILETIME) to 1970-01-01 (Unix time).
constexpr std::int64_t kFileTimeEpochSeconds = 11644473600LL;

// A predefined key and the name its row is stored under; the case-folded name is also the first
// component of every path below it.
struct RootName {
    HKEY key;
    const char16_t* name;
};
// The position in this table is also the index into Store::m_roots, which LoadRoots fills and Root
// reads, so both must keep the same length and order.
const RootName kRoots[] = {
    {HKEY_CLASSES_ROOT, u"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, u"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, u"HKEY_USERS"},
};

// The UNIQUE on path supplies the index behind lookups and subtree ranges, and reg_key_parent lets
// EnumKey read children already sorted. No foreign key ties reg_value to reg_key, so DeleteTree
// has to remove the values itself.
const char* const kSchema = R"sql(
CREATE TABLE reg_key(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER,
    path BLOB NOT NULL UNIQUE,
    name BLOB NOT NULL,
    written INTEGER NOT NULL DEFAULT 0);
CREATE INDEX reg_key_parent ON reg_key(parent, path);
CREATE TABLE reg_value(
    id INTEGER PRIMARY KEY,
    key INTEGER NOT NULL,
    fold BLOB NOT NULL,
    name BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, fold));
)sql";

// The statements the store runs, prepared once per connection. Order matches StatementId.
const char* const kStatementSql[] = {
    "SELECT id FROM reg_key WHERE path = ?1",
    "SELECT 1 FROM reg_key WHERE id = ?1",
    "INSERT INTO reg_key(parent, path, name, written) VALUES(?1, ?2, ?3, ?4)",
    "UPDATE reg_key SET written = ?2 WHERE id = ?1",
    "SELECT type, data FROM reg_value WHERE key = ?1 AND fold = ?2",
    "INSERT INTO reg_value(key, fold, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM reg_value WHERE key = ?1 AND fold = ?2",
    "DELETE FROM reg_value WHERE key IN "
    "(SELECT id FROM reg_key WHERE path = ?1 OR (path >= ?2 AND path < ?3))",
    "DELETE FROM reg_key WHERE path = ?1 OR (path >= ?2 AND path < ?3)",
    "SELECT name, written FROM reg_key WHERE parent = ?1 ORDER BY path LIMIT 1 OFFSET ?2",
    "SELECT name, type, data FROM reg_value WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "SELECT count(*), max(length(name)) FROM reg_key WHERE parent = ?1",
    "SELECT name, type, data FROM reg_value WHERE key = ?1",
    "SELECT written FROM reg_key WHERE id = ?1",
};

// FILETIME counts 100 ns units, so the microseconds since 1970 are moved to the 1601 epoch and
// then multiplied by 10. The Unix epoch itself gives 116444736000000000, well inside 64 bits.
std::int64_t NowFileTime() {
    using namespace std::chrono;
    auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return (since + kFileTimeEpochSeconds * 1000000) * 10;
}

// FILETIME holds the count as two 32-bit halves, low half first: 0x100000002 becomes low 2, high
// 1.
FILETIME ToFileTime(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    return FILETIME{static_cast<DWORD>(bits), static_cast<DWORD>(bits >> 32)};
}

// A folded path as stored: UTF-16BE, so that byte order is code-unit order.
std::string PathBlob(std::u16string_view path, char16_t suffix = 0) {
    // The high byte goes first, so comparing blobs bytewise orders them by code unit. The optional
    // suffix builds range bounds for DeleteTree; 0 means no suffix, so a NUL can't be appended
    // this way.
    std::string blob;
    blob.reserve((path.size() + 1) * 2);
    auto put = [&](char16_t c) {
        blob.push_back(static_cast<char>(c >> 8));
        blob.push_back(static_cast<char>(c & 0xFF));
    };
    for (char16_t c : path)
        put(c);
    if (suffix)
        put(suffix);
    return blob;
}

// Names are stored in host order, so a plain copy restores them. memcpy makes no demand on the
// alignment of SQLite's buffer, and an odd last byte would be dropped by the division.
std::u16string BlobToText(const void* bytes, int size) {
    std::u16string text(static_cast<std::size_t>(size) / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), bytes, text.size() * 2);
    return text;
}

// Both arguments must already be folded, because the result is compared with stored paths as it
// stands: "hkey_users" and "nemar" give "hkey_users\nemar".
std::u16string JoinPath(std::u16string_view base, std::u16string_view foldedPart) {
    std::u16string path;
    path.reserve(base.size() + 1 + foldedPart.size());
    path.append(base);
    path.push_back(u'\\');
    path.append(foldedPart);
    return path;
}

}  // namespace

// ---- Helpers shared with the API ----

DWORD SplitSubKey(const WCHAR* subKey, std::vector<std::u16string_view>* parts) {
    // The views point into subKey, so the caller's string must outlive parts. "\a\\b\" yields "a"
    // and "b". On ERROR_INVALID_PARAMETER the components before the overlong one are still in
    // parts.
    parts->clear();
    if (!subKey)
        return ERROR_SUCCESS;
    std::u16string_view rest(subKey);
    while (!rest.empty()) {
        std::size_t end = rest.find(u'\\');
        std::u16string_view part = rest.substr(0, end);
        if (!part.empty()) {
            if (part.size() > kMaxKeyNameLength)
                return ERROR_INVALID_PARAMETER;
            parts->push_back(part);
        }
        if (end == std::u16string_view::npos)
            break;
        // Skips the separator too. When the backslash was the last character this leaves rest
        // empty and ends the loop.
        rest.remove_prefix(end + 1);
    }
    return ERROR_SUCCESS;
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Counts the zero units already at the end and adds only those still needed. REG_SZ bytes 41 00
// give 4, and 41 00 00 00 stay at 4. The odd 41 00 42 is rounded up to 4 and then terminated,
// giving 6. An empty REG_MULTI_SZ gives 4.
std::size_t TerminatedSize(DWORD type, std::string_view data) {
    if (!IsStringType(type))
        return data.size();
    std::size_t size = data.size() + (data.size() & 1);  // whole UTF-16 units
    std::size_t units = size / 2;
    // Bytes past the end of the data read as zero, so the pad byte of an odd-sized value counts as
    // part of its last unit.
    auto zeroUnitAt = [&](std::size_t unit) {
        std::size_t at = unit * 2;
        char low = at < data.size() ? data[at] : 0;
        char high = at + 1 < data.size() ? data[at + 1] : 0;
        return low == 0 && high == 0;
    };
    std::size_t needed = type == REG_MULTI_SZ ? 2 : 1;
    std::size_t present = 0;
    // Looks backwards from the last unit and stops at the first non-zero one, at the start of the
    // data, or once enough terminators are found. REG_MULTI_SZ 41 00 00 00 has one of its two, so
    // the result is 4 + 2 = 6.
    while (present < needed && present < units && zeroUnitAt(units - 1 - present))
        ++present;
    return size + (needed - present) * 2;
}

// Open turns on extended result codes, which keep the primary code in the low byte; masking lets
// SQLITE_BUSY_SNAPSHOT (517) count as SQLITE_BUSY (5). Only ERROR_BUSY makes WithStore run the
// call again, so the choice of cases for it matters.
DWORD MapSqliteError(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return ERROR_SUCCESS;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_BUSY;
        case SQLITE_NOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return ERROR_ACCESS_DENIED;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return ERROR_REGISTRY_CORRUPT;
        case SQLITE_FULL:
            return ERROR_DISK_FULL;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

// ---- Statements and transactions ----

enum Store::StatementId : int {
    kFindKey,
    kKeyExists,
    kInsertKey,
    kTouchKey,
    kGetValue,
    kSetValue,
    kDeleteValue,
    kDeleteTreeValues,
    kDeleteTreeKeys,
    kEnumKey,
    kEnumValue,
    kCountKeys,
    kListValues,
    kKeyWritten,
    kStatementCount,
};
// Checks only that the two lists have the same length. A statement added at different places in
// each would compile and run the wrong SQL.
static_assert(std::size(kStatementSql) == Store::kStatementCount);

// One use of a cached statement: bound on creation, reset (bindings cleared) at scope end.
class Store::Statement {
public:
    // Two live Statements with the same id would share one sqlite3_stmt and disturb each other's
    // bindings and position, so each use needs a scope of its own. Test the object before binding;
    // PrepareError tells why it is empty.
    Statement(Store& store, StatementId id) : m_stmt(store.Prepare(id)), m_db(store.m_db) {
        if (!m_stmt)
            m_error = MapSqliteError(sqlite3_errcode(m_db));
    }
    ~Statement() {
        if (m_stmt) {
            // A SELECT left on a row keeps its read transaction open, so the reset also lets go of
            // the snapshot. Clearing the bindings drops pointers to buffers the caller is about to
            // free or has already freed.
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return m_stmt != nullptr; }
    DWORD PrepareError() const { return m_error; }

    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }
    void BindBlob(int index, const void* bytes, std::size_t size) {
        // A zero-length blob still binds as a blob, never as NULL.
        static const char kEmpty = 0;
        sqlite3_bind_blob64(m_stmt, index, size ? bytes : &kEmpty, size, SQLITE_STATIC);
    }
    void BindText16(int index, std::u16string_view text) {
        BindBlob(index, text.data(), text.size() * 2);
    }
    void BindBlob(int index, const std::string& blob) { BindBlob(index, blob.data(), blob.size()); }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(m_stmt); }

    std::int64_t Int(int column) { return sqlite3_column_int64(m_stmt, column); }
    // SQLite returns a null pointer for a zero-length blob, so an empty value comes back as an
    // empty string. The bytes are copied because the column memory is valid only until the next
    // step or reset.
    std::string Blob(int column) {
        const void* bytes = sqlite3_column_blob(m_stmt, column);
        int size = sqlite3_column_bytes(m_stmt, column);
        return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
    }
    std::u16string Text16(int column) {
        const void* bytes = sqlite3_column_blob(m_stmt, column);
        return bytes ? BlobToText(bytes, sqlite3_column_bytes(m_stmt, column)) : std::u16string();
    }
    bool IsNull(int column) { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* m_stmt;
    sqlite3* m_db;
    DWORD m_error = ERROR_SUCCESS;
};

// A write: BEGIN IMMEDIATE (so the write lock is taken up front and never has to be upgraded
// under another writer), or nothing when an outer transaction is open.
class Store::Transaction {
public:
    // Autocommit is off only while an explicit transaction is open. A joined Transaction owns
    // nothing: its Commit succeeds without doing anything and its destructor leaves the partial
    // work for the outer owner to commit or roll back.
    explicit Transaction(Store& store) : m_store(store) {
        if (sqlite3_get_autocommit(store.m_db)) {
            m_error = store.Exec("BEGIN IMMEDIATE");
            m_owner = m_error == ERROR_SUCCESS;
        }
    }
    ~Transaction() {
        if (m_owner)
            m_store.Rollback();
    }
    DWORD Error() const { return m_error; }
    DWORD Commit() {
        if (!m_owner)
            return ERROR_SUCCESS;
        // Ownership is given up before COMMIT so that the destructor won't roll back a second
        // time. A COMMIT that fails, for instance on a busy database, can leave the transaction
        // open, hence the explicit rollback.
        m_owner = false;
        DWORD error = m_store.Exec("COMMIT");
        if (error != ERROR_SUCCESS)
            m_store.Rollback();
        return error;
    }

private:
    Store& m_store;
    DWORD m_error = ERROR_SUCCESS;
    bool m_owner = false;
};

sqlite3_stmt* Store::Prepare(StatementId id) {
    // The reference writes the new statement straight into its slot, which exists only after Open
    // has sized the vector. After a failure the slot is null, so the next use tries to prepare
    // again.
    sqlite3_stmt*& stmt = m_statements[id];
    if (!stmt) {
        int rc = sqlite3_prepare_v3(m_db, kStatementSql[id], -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                    nullptr);
        if (rc != SQLITE_OK) {
            NEMAR_WARN("prepare failed: %s", sqlite3_errmsg(m_db));
            stmt = nullptr;
        }
    }
    return stmt;
}

DWORD Store::Exec(const char* sql) {
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        NEMAR_WARN("%s: %s", sql, sqlite3_errmsg(m_db));
    return MapSqliteError(rc);
}

DWORD Store::Begin() {
    return Exec("BEGIN IMMEDIATE");
}

DWORD Store::Commit() {
    DWORD error = Exec("COMMIT");
    if (error != ERROR_SUCCESS)
        Rollback();
    return error;
}

void Store::Rollback() {
    // SQLite rolls back by itself after some errors, such as a full disk. The check keeps a
    // ROLLBACK from being issued with no transaction left.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---- Opening ----

Store::~Store() {
    if (!m_db)
        return;
    // Statements go before the connection they belong to. Slots never used are null, which
    // sqlite3_finalize accepts.
    for (sqlite3_stmt* stmt : m_statements)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

// Drops the pointers without finalizing or closing. With m_db null the destructor returns at once,
// so the inherited connection is left unreleased in the child on purpose.
void Store::Abandon() {
    m_db = nullptr;
    m_statements.clear();
}

DWORD Store::Open(const std::string& root) {
    struct stat info;
    // The device directory is not created here, only the database file inside it.
    if (root.empty() || stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return ERROR_NOT_READY;
    std::string file = root + "/registry.db";
    // NOMUTEX turns off SQLite's own locking of the connection, so threads rely on the mutex that
    // StoreAccess holds.
    int rc =
        sqlite3_open_v2(file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a connection even when opening fails, because the error text lives
    // there. m_db therefore stays set and the destructor closes it; it is null only when memory
    // ran out.
    if (rc != SQLITE_OK) {
        NEMAR_WARN("cannot open %s: %s", file.c_str(), m_db ? sqlite3_errmsg(m_db) : "");
        return MapSqliteError(rc);
    }
    m_statements.assign(kStatementCount, nullptr);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    // A read-only registry keeps whatever journal mode it has; reads still work, uncached.
    bool wal = false;
    sqlite3_exec(
        m_db, "PRAGMA journal_mode=WAL",
        [](void* wal, int, char** values, char**) {
            *static_cast<bool*>(wal) = values[0] && sqlite3_stricmp(values[0], "wal") == 0;
            return 0;
        },
        &wal, nullptr);
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    DWORD error = InitSchema();
    if (error == ERROR_SUCCESS)
        error = LoadRoots();
    if (error == ERROR_SUCCESS && wal)
        m_cache.Attach(m_db);
    if (error != ERROR_SUCCESS)
        NEMAR_WARN("registry %s unusable (error %u)", file.c_str(), error);
    return error;
}

DWORD Store::InitSchema() {
    auto readVersion = [&](int* version) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                *version = sqlite3_column_int(stmt, 0);
        }
        // Finalized before returning so that no read of the version is still active when the
        // transaction begins or commits.
        sqlite3_finalize(stmt);
        return rc == SQLITE_ROW ? ERROR_SUCCESS : MapSqliteError(rc);
    };
    int version = 0;
    if (DWORD error = readVersion(&version))
        return error;
    if (version == kSchemaVersion)
        return ERROR_SUCCESS;
    if (version != 0)
        return ERROR_REGISTRY_CORRUPT;  // a layout this build does not know

    // A new database: lay the schema and the predefined roots in one transaction, checking the
    // version again under the write lock in case another process got there first.
    Transaction transaction(*this);
    if (DWORD error = transaction.Error())
        return error;
    if (DWORD error = readVersion(&version))
        return error;
    // Another process finished the setup while this one waited for the write lock, so the
    // transaction ends with nothing written.
    if (version == kSchemaVersion)
        return transaction.Commit();
    if (version != 0)
        return ERROR_REGISTRY_CORRUPT;
    if (DWORD error = Exec(kSchema))
        return error;
    for (const RootName& root : kRoots) {
        Statement insert(*this, kInsertKey);
        if (!insert)
            return insert.PrepareError();
        std::u16string name(root.name);
        std::string path = PathBlob(FoldCase(name));
        insert.BindBlob(2, path);  // parent stays NULL
        insert.BindText16(3, name);
        insert.Bind(4, NowFileTime());
        int rc = insert.Step();
        if (rc != SQLITE_DONE)
            return MapSqliteError(rc);
    }
    // Runs inside the same transaction as the tables and roots, so a failure or crash before the
    // commit leaves version 0 and the next open starts over.
    if (DWORD error = Exec("PRAGMA user_version=1"))
        return error;
    return transaction.Commit();
}

DWORD Store::LoadRoots() {
    for (std::size_t i = 0; i < std::size(kRoots); ++i) {
        KeyRef& root = m_roots[i];
        root.path = FoldCase(kRoots[i].name);
        // A database with the right version has all its roots, so a missing one is reported as
        // corruption instead of an ordinary lookup miss.
        if (DWORD error = FindKeyId(root.path, &root.id))
            return error == ERROR_FILE_NOT_FOUND ? ERROR_REGISTRY_CORRUPT : error;
    }
    return ERROR_SUCCESS;
}

// ---- Keys ----

DWORD Store::Root(HKEY predefined, KeyRef* out) const {
    for (std::size_t i = 0; i < std::size(kRoots); ++i) {
        if (kRoots[i].key == predefined) {
            *out = m_roots[i];
            return ERROR_SUCCESS;
        }
    }
    return ERROR_INVALID_HANDLE;
}

bool Store::IsRoot(const KeyRef& key) const {
    for (const KeyRef& root : m_roots) {
        if (root.id == key.id)
            return true;
    }
    return false;
}

// Nothing read inside an explicit transaction may enter the cache, as a rollback would undo it. It
// also means the lookups made within CreateKey's transaction go to the tables.
bool Store::CacheUsable() {
    return sqlite3_get_autocommit(m_db) && m_cache.Refresh();
}

DWORD Store::FindKeyId(std::u16string_view foldedPath, std::int64_t* id) {
    // Decided once, before the read, and used again for the store into the cache. Only keys that
    // were found are remembered; a missing path is looked up in the table each time.
    bool cached = CacheUsable();
    if (cached) {
        if (auto hit = m_cache.FindKey(foldedPath)) {
            *id = *hit;
            return ERROR_SUCCESS;
        }
    }
    Statement find(*this, kFindKey);
    if (!find)
        return find.PrepareError();
    std::string blob = PathBlob(foldedPath);
    find.BindBlob(1, blob);
    int rc = find.Step();
    if (rc == SQLITE_ROW) {
        *id = find.Int(0);
        if (cached)
            m_cache.PutKey(foldedPath, *id);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : MapSqliteError(rc);
}

// Works by id, not path. If key 9 is deleted and the same path created again as key 10, a handle
// still holding 9 gets ERROR_KEY_DELETED.
DWORD Store::KeyExists(std::int64_t id) {
    Statement exists(*this, kKeyExists);
    if (!exists)
        return exists.PrepareError();
    exists.Bind(1, id);
    int rc = exists.Step();
    if (rc == SQLITE_ROW)
        return ERROR_SUCCESS;
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : MapSqliteError(rc);
}

// An UPDATE that matches no row also succeeds, so callers must already have checked that the key
// exists.
DWORD Store::Touch(std::int64_t id) {
    Statement touch(*this, kTouchKey);
    if (!touch)
        return touch.PrepareError();
    touch.Bind(1, id);
    touch.Bind(2, NowFileTime());
    return MapSqliteError(touch.Step());
}

DWORD Store::OpenKey(const KeyRef& base, const std::vector<std::u16string_view>& parts,
                     KeyRef* out) {
    std::u16string path = base.path;
    for (std::u16string_view part : parts)
        path = JoinPath(path, FoldCase(part));
    std::int64_t id = 0;
    // With no parts this reopens base itself, and only its id needs checking. Otherwise one lookup
    // of the full path is enough, without visiting the levels between.
    DWORD error = parts.empty() ? KeyExists(base.id) : FindKeyId(path, &id);
    // A missing path may mean that base is gone as well; the extra query runs only in that case.
    if (error == ERROR_FILE_NOT_FOUND && KeyExists(base.id) == ERROR_KEY_DELETED)
        error = ERROR_KEY_DELETED;
    if (error != ERROR_SUCCESS)
        return error;
    out->id = parts.empty() ? base.id : id;
    out->path = std::move(path);
    return ERROR_SUCCESS;
}

DWORD Store::CreateKey(const KeyRef& base, const std::vector<std::u16string_view>& parts,
                       KeyRef* out, bool* created) {
    *created = false;
    // A key that already exists is returned here without taking the write lock. Anything but
    // ERROR_FILE_NOT_FOUND ends the call, including a deleted base.
    DWORD error = OpenKey(base, parts, out);
    if (error != ERROR_FILE_NOT_FOUND)
        return error;

    Transaction transaction(*this);
    if (DWORD begin = transaction.Error())
        return begin;
    // Checked again under the write lock, since another process may have deleted base after the
    // lookup above.
    if (DWORD exists = KeyExists(base.id))
        return exists;
    std::int64_t parent = base.id;
    std::u16string path = base.path;
    std::int64_t now = NowFileTime();
    // Walks down from base, inserting each missing level with the previous level's id as parent.
    // With "a" present, "a\b\c" sets created to false, true, true. If another process made the
    // whole path in the meantime it ends false.
    for (std::u16string_view part : parts) {
        path = JoinPath(path, FoldCase(part));
        std::int64_t id = 0;
        error = FindKeyId(path, &id);
        if (error == ERROR_FILE_NOT_FOUND) {
            Statement insert(*this, kInsertKey);
            if (!insert)
                return insert.PrepareError();
            std::string blob = PathBlob(path);
            insert.Bind(1, parent);
            insert.BindBlob(2, blob);
            // The name keeps the caller's spelling, while the path blob bound above holds the
            // folded form.
            insert.BindText16(3, part);
            insert.Bind(4, now);
            int rc = insert.Step();
            if (rc != SQLITE_DONE)
                return MapSqliteError(rc);
            id = sqlite3_last_insert_rowid(m_db);
            *created = true;
        } else if (error != ERROR_SUCCESS) {
            return error;
        } else {
            *created = false;
        }
        parent = id;
    }
    if (DWORD commit = transaction.Commit()) {
        *created = false;
        return commit;
    }
    out->id = parent;
    out->path = std::move(path);
    return ERROR_SUCCESS;
}

DWORD Store::DeleteTree(const KeyRef& key) {
    if (IsRoot(key))
        return ERROR_ACCESS_DENIED;
    Transaction transaction(*this);
    if (DWORD begin = transaction.Error())
        return begin;
    // The deletion below goes by path, so this check by id keeps a stale handle from removing a
    // newer key created at the same place.
    if (DWORD exists = KeyExists(key.id))
        return exists;
    std::string self = PathBlob(key.path);
    // Backslash is 5C and the next code unit, "]", is 5D. For "x\a" the range from "x\a\" up to
    // "x\a]" holds "x\a\b" but not the sibling "x\ab", whose next unit is 62.
    std::string low = PathBlob(key.path, u'\\');
    std::string high = PathBlob(key.path, u'\\' + 1);
    // Values must go first: their DELETE finds its keys through reg_key and would match nothing
    // once those rows were gone.
    for (StatementId id : {kDeleteTreeValues, kDeleteTreeKeys}) {
        Statement remove(*this, id);
        if (!remove)
            return remove.PrepareError();
        remove.BindBlob(1, self);
        remove.BindBlob(2, low);
        remove.BindBlob(3, high);
        int rc = remove.Step();
        if (rc != SQLITE_DONE)
            return MapSqliteError(rc);
    }
    return transaction.Commit();
}

DWORD Store::EnumKey(const KeyRef& key, DWORD index, std::u16string* name, FILETIME* written) {
    Statement enumerate(*this, kEnumKey);
    if (!enumerate)
        return enumerate.PrepareError();
    enumerate.Bind(1, key.id);
    enumerate.Bind(2, index);
    int rc = enumerate.Step();
    if (rc == SQLITE_ROW) {
        *name = enumerate.Text16(0);
        *written = ToFileTime(enumerate.Int(1));
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE)
        return MapSqliteError(rc);
    // No row means either an index past the end or a deleted key, and only the id check tells them
    // apart. EnumValue does the same.
    DWORD exists = KeyExists(key.id);
    return exists == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : exists;
}

DWORD Store::QueryInfo(const KeyRef& key, KeyInfo* out) {
    *out = KeyInfo{};
    {
        Statement written(*this, kKeyWritten);
        if (!written)
            return written.PrepareError();
        written.Bind(1, key.id);
        int rc = written.Step();
        if (rc == SQLITE_DONE)
            return ERROR_KEY_DELETED;
        if (rc != SQLITE_ROW)
            return MapSqliteError(rc);
        out->lastWrite = ToFileTime(written.Int(0));
    }
    {
        Statement count(*this, kCountKeys);
        if (!count)
            return count.PrepareError();
        count.Bind(1, key.id);
        int rc = count.Step();
        if (rc != SQLITE_ROW)
            return MapSqliteError(rc);
        out->subKeys = static_cast<DWORD>(count.Int(0));
        // length() of a blob counts bytes, so a longest name of 12 bytes gives 6 characters. With
        // no sub-keys max() is NULL, which reads as 0.
        out->maxSubKeyLength = static_cast<DWORD>(count.Int(1) / 2);
    }
    Statement list(*this, kListValues);
    if (!list)
        return list.PrepareError();
    list.Bind(1, key.id);
    int rc;
    while ((rc = list.Step()) == SQLITE_ROW) {
        ++out->values;
        std::string data = list.Blob(2);
        DWORD nameLength = static_cast<DWORD>(list.Text16(0).size());
        // Sizes are worked out here and not in SQL because the terminator rule depends on each
        // value's type and last bytes. A REG_SZ stored without its NUL counts two bytes more than
        // its row holds.
        DWORD size = static_cast<DWORD>(TerminatedSize(static_cast<DWORD>(list.Int(1)), data));
        out->maxValueNameLength = std::max(out->maxValueNameLength, nameLength);
        out->maxValueSize = std::max(out->maxValueSize, size);
    }
    return rc == SQLITE_DONE ? ERROR_SUCCESS : MapSqliteError(rc);
}

// ---- Values ----

DWORD Store::QueryValue(const KeyRef& key, std::u16string_view foldedName, StoredValue* out) {
    bool cached = CacheUsable();
    if (cached) {
        if (const ReadCache::Value* hit = m_cache.FindValue(key.id, foldedName)) {
            // Missing values are cached too, so repeated queries for an absent name avoid the
            // database.
            if (!hit->found)
                return ERROR_FILE_NOT_FOUND;
            out->type = hit->type;
            out->data = hit->data;
            return ERROR_SUCCESS;
        }
    }
    ReadCache::Value value;
    {
        Statement get(*this, kGetValue);
        if (!get)
            return get.PrepareError();
        get.Bind(1, key.id);
        get.BindText16(2, foldedName);
        int rc = get.Step();
        if (rc == SQLITE_ROW) {
            value.found = true;
            value.type = static_cast<DWORD>(get.Int(0));
            value.data = get.Blob(1);
        } else if (rc != SQLITE_DONE) {
            return MapSqliteError(rc);
        }
    }
    // Saved before value is moved into the cache. A miss gets that far only when the key exists;
    // for a deleted key the id check returns first and nothing is cached.
    bool found = value.found;
    if (found) {
        out->type = value.type;
        out->data = value.data;
    } else if (DWORD exists = KeyExists(key.id)) {
        return exists;
    }
    if (cached)
        m_cache.PutValue(key.id, foldedName, std::move(value));
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// A change to one key's values: in one transaction, on a key that still exists, stamping the
// key's write time.
template <class F>
DWORD Store::ChangeValues(const KeyRef& key, F&& change) {
    Transaction transaction(*this);
    if (DWORD begin = transaction.Error())
        return begin;
    if (DWORD exists = KeyExists(key.id))
        return exists;
    // An error from change skips both the time stamp and the commit, so deleting a value that
    // isn't there leaves the key's write time as it was.
    if (DWORD error = change())
        return error;
    if (DWORD error = Touch(key.id))
        return error;
    return transaction.Commit();
}

DWORD Store::SetValue(const KeyRef& key, std::u16string_view name, DWORD type, const BYTE* data,
                      std::size_t size) {
    return ChangeValues(key, [&]() -> DWORD {
        Statement set(*this, kSetValue);
        if (!set)
            return set.PrepareError();
        // The upsert matches on the folded name and replaces only type and data. Writing "Path"
        // and then "PATH" leaves one row, still named "Path" and in its old place in the
        // enumeration.
        std::u16string folded = FoldCase(name);
        set.Bind(1, key.id);
        set.BindText16(2, folded);
        set.BindText16(3, name);
        set.Bind(4, type);
        set.BindBlob(5, data, size);
        return MapSqliteError(set.Step());
    });
}

DWORD Store::DeleteValue(const KeyRef& key, std::u16string_view name) {
    return ChangeValues(key, [&]() -> DWORD {
        Statement remove(*this, kDeleteValue);
        if (!remove)
            return remove.PrepareError();
        std::u16string folded = FoldCase(name);
        remove.Bind(1, key.id);
        remove.BindText16(2, folded);
        if (DWORD error = MapSqliteError(remove.Step()))
            return error;
        // A DELETE that matches nothing still finishes normally, so the count of changed rows is
        // what reveals a missing value.
        return sqlite3_changes(m_db) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    });
}

DWORD Store::EnumValue(const KeyRef& key, DWORD index, StoredValue* out) {
    Statement enumerate(*this, kEnumValue);
    if (!enumerate)
        return enumerate.PrepareError();
    enumerate.Bind(1, key.id);
    enumerate.Bind(2, index);
    int rc = enumerate.Step();
    if (rc == SQLITE_ROW) {
        out->name = enumerate.Text16(0);
        out->type = static_cast<DWORD>(enumerate.Int(1));
        out->data = enumerate.Blob(2);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE)
        return MapSqliteError(rc);
    DWORD exists = KeyExists(key.id);
    return exists == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : exists;
}

DWORD Store::Flush() {
    int logFrames = 0;
    int checkpointed = 0;
    // Passive mode copies what it can without waiting for readers or writers, so this call doesn't
    // use up the busy timeout.
    int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                       &checkpointed);
    // Another process reading still holds part of the log; what is in it was synced by the
    // checkpoint and is safe, the rest is copied by a later checkpoint.
    if ((rc & 0xFF) == SQLITE_BUSY)
        return ERROR_SUCCESS;
    return MapSqliteError(rc);
}

// ---- The process's store ----

namespace {

// The mutex guards both other members. StoreAccess holds it for its whole life, so a thread must
// not fork or open a second StoreAccess while it has one: the mutex is not recursive.
struct ProcessRegistry {
    std::mutex mutex;
    std::unique_ptr<Store> store;
    bool forked = false;
};

ProcessRegistry& Process() {
    static ProcessRegistry* registry = [] {
        auto* r = new ProcessRegistry;  // lives past other files' static destructors
        // fork(): hold the lock across it so the child never inherits it taken, and have the
        // child open its own connection (an inherited SQLite connection must not be used).
        pthread_atfork([] { Process().mutex.lock(); }, [] { Process().mutex.unlock(); },
                       [] {
                           // Runs in the child's only thread, a copy of the one that took the lock
                           // before the fork. It just sets a flag; the old connection is dealt
                           // with at the child's next StoreAccess.
                           Process().forked = true;
                           Process().mutex.unlock();
                       });
        return r;
    }();
    return *registry;
}

}  // namespace

StoreAccess::StoreAccess() : m_lock(Process().mutex) {
    ProcessRegistry& registry = Process();
    if (registry.forked) {
        registry.forked = false;
        if (registry.store) {
            // Must come before reset(), whose destructor would otherwise close the parent's
            // connection.
            registry.store->Abandon();
            registry.store.reset();
        }
    }
    std::uint64_t generation = DeviceGeneration();
    if (!registry.store || registry.store->Generation() != generation) {
        // The old device's connection is closed before the new one is opened. Key handles made
        // under the old generation are then refused by ResolveKeyHandle.
        registry.store.reset();
        auto store = std::make_unique<Store>(generation);
        m_error = store->Open(DeviceRoot());
        // The failed store is destroyed and registry.store stays null, so the next access tries to
        // open again.
        if (m_error != ERROR_SUCCESS)
            return;
        registry.store = std::move(store);
    }
    // The pointer is good only while this StoreAccess lives, since a later access may replace the
    // store.
    m_store = registry.store.get();
}

}  // namespace nemar::registry
