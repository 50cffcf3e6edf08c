// What the two halves of the store share (registry_store_connection.cpp opens the database and
// runs the statements; registry_store_keys_values.cpp works on keys and values through them):
// the cached statements by id, one use of a statement, a write transaction, and the stored forms
// of paths, texts and times.
#pragma once

#include "registry_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nemar::registry {

// Seconds from 1601-01-01 (FILETIME) to 1970-01-01 (Unix time).
inline constexpr std::int64_t kFileTimeEpochSeconds = 11644473600LL;

inline std::int64_t NowFileTime() {
    using namespace std::chrono;
    auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return (since + kFileTimeEpochSeconds * 1000000) * 10;
}

// A folded path as stored: UTF-16BE, so that byte order is code-unit order.
inline std::string PathBlob(std::u16string_view path, char16_t suffix = 0) {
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

inline std::u16string BlobToText(const void* bytes, int size) {
    std::u16string text(static_cast<std::size_t>(size) / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), bytes, text.size() * 2);
    return text;
}

// The statements the store runs, by their place in kStatementSql.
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

// One use of a cached statement: bound on creation, reset (bindings cleared) at scope end.
class Store::Statement {
public:
    Statement(Store& store, StatementId id) : m_stmt(store.Prepare(id)), m_db(store.m_db) {
        if (!m_stmt)
            m_error = MapSqliteError(sqlite3_errcode(m_db));
    }
    ~Statement() {
        if (m_stmt) {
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

}  // namespace nemar::registry
