// The store's read cache, emptied by any commit (see registry_cache.h).
#include "registry_cache.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace nemar::registry {

namespace {

// Size of one shared-memory region of the WAL index; SQLite maps it in regions of this size.
constexpr int kWalIndexRegionBytes = 32768;

// Entries kept before the cache starts over; a program reads a few dozen settings.
constexpr std::size_t kMaxEntries = 4096;

}  // namespace

void ReadCache::Attach(sqlite3* db) {
    if (m_header)
        return;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return;
    void volatile* region = nullptr;
    // Without extending: only an index SQLite itself has set up (WAL mode) is used.
    if (file->pMethods->xShmMap(file, 0, kWalIndexRegionBytes, 0, &region) != SQLITE_OK || !region)
        return;
    m_header = static_cast<const volatile unsigned char*>(region);
    Clear();
}

bool ReadCache::Refresh() {
    if (!m_header)
        return false;
    unsigned char live[kHeaderBytes];
    std::atomic_thread_fence(std::memory_order_acquire);
    for (std::size_t i = 0; i < kHeaderBytes; ++i)
        live[i] = m_header[i];
    std::atomic_thread_fence(std::memory_order_acquire);
    if (std::memcmp(live, m_copy, kHeaderBytes) != 0) {
        Clear();
        std::memcpy(m_copy, live, kHeaderBytes);
    }
    return true;
}

std::optional<std::int64_t> ReadCache::FindKey(std::u16string_view foldedPath) const {
    auto it = m_keys.find(std::u16string(foldedPath));
    if (it == m_keys.end())
        return std::nullopt;
    return it->second;
}

void ReadCache::PutKey(std::u16string_view foldedPath, std::int64_t id) {
    if (m_keys.size() + m_values.size() >= kMaxEntries)
        Clear();
    m_keys.emplace(std::u16string(foldedPath), id);
}

const ReadCache::Value* ReadCache::FindValue(std::int64_t key,
                                             std::u16string_view foldedName) const {
    auto it = m_values.find(ValueKey(key, foldedName));
    return it == m_values.end() ? nullptr : &it->second;
}

void ReadCache::PutValue(std::int64_t key, std::u16string_view foldedName, Value value) {
    if (m_keys.size() + m_values.size() >= kMaxEntries)
        Clear();
    m_values.insert_or_assign(ValueKey(key, foldedName), std::move(value));
}

void ReadCache::Clear() {
    m_keys.clear();
    m_values.clear();
}

std::string ReadCache::ValueKey(std::int64_t key, std::u16string_view foldedName) {
    std::string composite(sizeof(key) + foldedName.size() * 2, '\0');
    std::memcpy(composite.data(), &key, sizeof(key));
    if (!foldedName.empty())
        std::memcpy(composite.data() + sizeof(key), foldedName.data(), foldedName.size() * 2);
    return composite;
}

}  // namespace nemar::registry
