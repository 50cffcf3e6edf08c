// The registry store's connection: opening the database of a device, the schema and its
// predefined roots, the cached statements and transactions, checkpoints, and the one store of
// the process. The key and value operations are in registry_store_keys_values.cpp.
#include "registry_store.h"

#include "registry_store_statements.h"

#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winreg.h>

#include <sqlite3.h>

#include <pthread.h>
#include <sys/stat.h>

NEMAR_TRACE_CHANNEL(reg);

namespace nemar::registry {

namespace {

// How long a process waits for another one's write to finish before the call gives up with
// ERROR_BUSY (and WithStore tries again). Writes are single small transactions; a whole model
// import takes a few milliseconds, so 5 s only runs out when a process hangs inside one.
constexpr int kBusyTimeoutMs = 5000;

constexpr int kSchemaVersion = 1;

struct RootName {
    HKEY key;
    const char16_t* name;
};
const RootName kRoots[] = {
    {HKEY_CLASSES_ROOT, u"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, u"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, u"HKEY_USERS"},
};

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

}  // namespace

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

static_assert(std::size(kStatementSql) == Store::kStatementCount);

sqlite3_stmt* Store::Prepare(StatementId id) {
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
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---- Opening ----

Store::~Store() {
    if (!m_db)
        return;
    for (sqlite3_stmt* stmt : m_statements)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

void Store::Abandon() {
    m_db = nullptr;
    m_statements.clear();
}

DWORD Store::Open(const std::string& root) {
    struct stat info;
    if (root.empty() || stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return ERROR_NOT_READY;
    std::string file = root + "/registry.db";
    int rc =
        sqlite3_open_v2(file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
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
    if (DWORD error = Exec("PRAGMA user_version=1"))
        return error;
    return transaction.Commit();
}

DWORD Store::LoadRoots() {
    for (std::size_t i = 0; i < std::size(kRoots); ++i) {
        KeyRef& root = m_roots[i];
        root.path = FoldCase(kRoots[i].name);
        if (DWORD error = FindKeyId(root.path, &root.id))
            return error == ERROR_FILE_NOT_FOUND ? ERROR_REGISTRY_CORRUPT : error;
    }
    return ERROR_SUCCESS;
}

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

DWORD Store::Flush() {
    int logFrames = 0;
    int checkpointed = 0;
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
            registry.store->Abandon();
            registry.store.reset();
        }
    }
    std::uint64_t generation = DeviceGeneration();
    if (!registry.store || registry.store->Generation() != generation) {
        registry.store.reset();
        auto store = std::make_unique<Store>(generation);
        m_error = store->Open(DeviceRoot());
        if (m_error != ERROR_SUCCESS)
            return;
        registry.store = std::move(store);
    }
    m_store = registry.store.get();
}

}  // namespace nemar::registry
