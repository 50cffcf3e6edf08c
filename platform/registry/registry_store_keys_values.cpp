// The registry store's keys and values: splitting and sizing what the API hands over, finding,
// creating, enumerating and deleting keys, and reading, writing and enumerating their values,
// each write in one transaction. The connection they run on is registry_store_connection.cpp's.
#include "registry_store.h"

#include "registry_store_statements.h"

#include <nemar/utf.h>
#include <winreg.h>

#include <sqlite3.h>

#include <algorithm>

namespace nemar::registry {

namespace {

// The value is made unsigned before it is split, so the shift brings no sign bits into the high
// half: 0x01DA000000000005 gives low 0x00000005 and high 0x01DA0000.
FILETIME ToFileTime(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    return FILETIME{static_cast<DWORD>(bits), static_cast<DWORD>(bits >> 32)};
}


// The part must already be folded: the result is matched byte for byte against the stored path, so
// an unfolded part would simply not be found.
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
    // Clearing first means a null or empty subKey yields no parts, which OpenKey takes as the base
    // key itself. The parts are views into subKey, so the caller's string must outlive them.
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
        rest.remove_prefix(end + 1);
    }
    return ERROR_SUCCESS;
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Computes the size the data has once missing terminators are counted, without changing the data.
// A REG_SZ holding one letter in 2 bytes gives 4; a REG_MULTI_SZ of one letter and one zero unit
// (4 bytes) gives 6; empty data gives 2 and 4.
std::size_t TerminatedSize(DWORD type, std::string_view data) {
    if (!IsStringType(type))
        return data.size();
    std::size_t size = data.size() + (data.size() & 1);  // whole UTF-16 units
    std::size_t units = size / 2;
    // A byte past the end reads as zero, so odd-sized data can end in half a terminator: the bytes
    // 41 00 00 round up to two units, the second counts as zero, and the result is 4.
    auto zeroUnitAt = [&](std::size_t unit) {
        std::size_t at = unit * 2;
        char low = at < data.size() ? data[at] : 0;
        char high = at + 1 < data.size() ? data[at + 1] : 0;
        return low == 0 && high == 0;
    };
    std::size_t needed = type == REG_MULTI_SZ ? 2 : 1;
    std::size_t present = 0;
    // Counts zero units backwards from the end; the check against units keeps the index from
    // wrapping below zero on short or empty data.
    while (present < needed && present < units && zeroUnitAt(units - 1 - present))
        ++present;
    return size + (needed - present) * 2;
}

// ---- Keys ----

bool Store::CacheUsable() {
    // Inside a transaction the cache is neither refreshed, read nor filled. Rows seen there may
    // still be rolled back, and a cached id or value from them would outlive the rollback.
    return sqlite3_get_autocommit(m_db) && m_cache.Refresh();
}

// Tries the cache, then the database. Only found ids are cached, so a missing path is queried
// again each time, and id is left untouched on failure.
DWORD Store::FindKeyId(std::u16string_view foldedPath, std::int64_t* id) {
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
    // Bindings are SQLITE_STATIC, so SQLite reads this buffer during Step. It has to be a named
    // variable; a temporary passed to BindBlob would be gone by then.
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

// Ids come from an AUTOINCREMENT column and are not reused, so a KeyRef to a deleted key keeps
// failing here even after a key with the same path is created again.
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

// Updating an id that is gone changes no row and still counts as success, so the caller has to
// check KeyExists first, in the same transaction.
DWORD Store::Touch(std::int64_t id) {
    Statement touch(*this, kTouchKey);
    if (!touch)
        return touch.PrepareError();
    touch.Bind(1, id);
    touch.Bind(2, NowFileTime());
    return MapSqliteError(touch.Step());
}

// Resolves the whole path with one lookup instead of walking the parts. With no parts, only the
// base's id is checked.
DWORD Store::OpenKey(const KeyRef& base, const std::vector<std::u16string_view>& parts,
                     KeyRef* out) {
    std::u16string path = base.path;
    for (std::u16string_view part : parts)
        path = JoinPath(path, FoldCase(part));
    std::int64_t id = 0;
    DWORD error = parts.empty() ? KeyExists(base.id) : FindKeyId(path, &id);
    // A path that is not found may mean that the base itself was deleted; this second check tells
    // the two cases apart.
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
    // An existing key is opened without taking the write lock. Only ERROR_FILE_NOT_FOUND goes on,
    // which OpenKey cannot return for empty parts, so the loop below has at least one part.
    DWORD error = OpenKey(base, parts, out);
    if (error != ERROR_FILE_NOT_FOUND)
        return error;

    Transaction transaction(*this);
    if (DWORD begin = transaction.Error())
        return begin;
    // Another process may have changed the tree between the open above and the write lock, so the
    // base and each part are looked up again.
    if (DWORD exists = KeyExists(base.id))
        return exists;
    std::int64_t parent = base.id;
    std::u16string path = base.path;
    std::int64_t now = NowFileTime();
    // Creates whatever is missing from the top down, each new id becoming the parent of the next
    // part. The last part decides created: for A\B with only A present, A sets it to false and B
    // to true.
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
            // The name column keeps the caller's spelling for enumeration, while path holds the
            // folded form used for lookups.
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
    // The roots are inserted only when the schema is laid, and LoadRoots fails if one is missing,
    // so deleting one would make the store unusable at the next open.
    if (IsRoot(key))
        return ERROR_ACCESS_DENIED;
    Transaction transaction(*this);
    if (DWORD begin = transaction.Error())
        return begin;
    if (DWORD exists = KeyExists(key.id))
        return exists;
    // Descendants form one range of paths, from the key's path plus a backslash up to, but not
    // including, the path plus the next character, ]. For K\A this takes K\A\B but not the sibling
    // K\AB. It relies on PathBlob's big-endian order.
    std::string self = PathBlob(key.path);
    std::string low = PathBlob(key.path, u'\\');
    std::string high = PathBlob(key.path, u'\\' + 1);
    // Values must go first: their DELETE finds the keys by path in reg_key, and once those rows
    // were gone it would match nothing and leave the values behind.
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

// The index is an offset into the subkeys in path order, so creating or deleting a subkey between
// calls shifts the ones after it.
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
    // No row means either an index past the end or a deleted key, which has no subkeys left.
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
        // Names are blobs, so max(length(name)) is in bytes and is halved to UTF-16 units: 10
        // bytes are 5. Without subkeys it is NULL, which reads as 0.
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
        // Sizes include terminators the stored data lacks, so the maximum can exceed the longest
        // stored blob.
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
            // Misses are cached too, so asking again for an absent value needs no query.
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
    bool found = value.found;
    if (found) {
        out->type = value.type;
        // Copied, not moved, because value is still handed to the cache below.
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
    // Any early return below leaves the transaction uncommitted, and its destructor rolls back if
    // it was opened here.
    Transaction transaction(*this);
    if (DWORD begin = transaction.Error())
        return begin;
    if (DWORD exists = KeyExists(key.id))
        return exists;
    if (DWORD error = change())
        return error;
    if (DWORD error = Touch(key.id))
        return error;
    return transaction.Commit();
}

// Overwriting a value replaces only its type and data. The row keeps its id and the spelling of
// its first write, so setting "abc" over "ABC" still enumerates as "ABC" in the same place.
DWORD Store::SetValue(const KeyRef& key, std::u16string_view name, DWORD type, const BYTE* data,
                      std::size_t size) {
    return ChangeValues(key, [&]() -> DWORD {
        Statement set(*this, kSetValue);
        if (!set)
            return set.PrepareError();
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
        // sqlite3_changes reports the latest completed write, so it has to be read before Touch
        // runs its UPDATE. Returning ERROR_FILE_NOT_FOUND makes ChangeValues stop before Touch,
        // leaving the key's write time as it was.
        return sqlite3_changes(m_db) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    });
}

// Values come in row id order, and the data is returned as stored, without the terminators
// TerminatedSize would count. Deleting value 0 between calls moves the former value 2 to index 1.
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

}  // namespace nemar::registry
