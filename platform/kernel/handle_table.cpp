// The process's handle table and the shared wait lock (see kernel_object.h).
//
// Handles are (slot index + 1) * 4 + 0x1000: multiples of four as on Windows, never NULL, never
// INVALID_HANDLE_VALUE, and far from the small numbers a stray integer might be. Each slot keeps
// a serial that is bumped when it is freed, so a handle closed twice, or kept after close, does
// not reach the object that reuses its slot.
#include "kernel/kernel_object.h"

#include <errhandlingapi.h>
#include <handleapi.h>
#include <winerror.h>

#include <cstdint>
#include <unistd.h>
#include <vector>

namespace nemar::kernel {

namespace {

constexpr std::uintptr_t kHandleBase = 0x1000;
constexpr std::size_t kMaxHandles = 1 << 16;
constexpr unsigned kSerialShift = 20;  // slot in bits 2..19, serial above

struct Slot {
    std::shared_ptr<KernelObject> object;
    std::uint32_t serial = 1;
};

struct HandleTable {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<std::size_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // lives past static destructors of other files
    return *table;
}

HANDLE MakeHandle(std::size_t slot, std::uint32_t serial) {
    std::uintptr_t value = kHandleBase + (slot << 2) +
                           (static_cast<std::uintptr_t>(serial & 0xFFF) << kSerialShift);
    return reinterpret_cast<HANDLE>(value);
}

// The slot a handle names, when it names a live one.
Slot* FindSlotLocked(HandleTable& table, HANDLE handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value < kHandleBase || (value & 3) != 0)
        return nullptr;
    std::uintptr_t offset = value - kHandleBase;
    std::size_t slot = (offset & ((std::uintptr_t{1} << kSerialShift) - 1)) >> 2;
    std::uint32_t serial = static_cast<std::uint32_t>(offset >> kSerialShift);
    if (slot >= table.slots.size())
        return nullptr;
    Slot& s = table.slots[slot];
    if (!s.object || (s.serial & 0xFFF) != serial)
        return nullptr;
    return &s;
}

}  // namespace

void SetInvalidHandleError() {
    SetLastError(ERROR_INVALID_HANDLE);
}

std::mutex& WaitLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& WaitCondition() {
    static std::condition_variable* condition = new std::condition_variable;
    return *condition;
}

namespace {

struct WakeFds {
    std::mutex mutex;
    std::vector<int> fds;
};

WakeFds& RegisteredWakeFds() {
    static auto* fds = new WakeFds;  // outlives static destructors of other files
    return *fds;
}

}  // namespace

void AddWakeFd(int fd) {
    auto& wake = RegisteredWakeFds();
    std::lock_guard lock(wake.mutex);
    wake.fds.push_back(fd);
}

void RemoveWakeFd(int fd) {
    auto& wake = RegisteredWakeFds();
    std::lock_guard lock(wake.mutex);
    std::erase(wake.fds, fd);
}

void NotifyWaiters() {
    WaitCondition().notify_all();
    auto& wake = RegisteredWakeFds();
    std::lock_guard lock(wake.mutex);
    for (int fd : wake.fds) {
        std::uint64_t one = 1;
        (void)!::write(fd, &one, sizeof one);
    }
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
    if (!object) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    std::size_t slot;
    if (!table.freeSlots.empty()) {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        if (table.slots.size() >= kMaxHandles) {
            SetLastError(ERROR_TOO_MANY_OPEN_FILES);
            return nullptr;
        }
        slot = table.slots.size();
        table.slots.emplace_back();
    }
    table.slots[slot].object = std::move(object);
    return MakeHandle(slot, table.slots[slot].serial);
}

std::shared_ptr<KernelObject> ReferenceHandle(HANDLE handle) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    Slot* slot = FindSlotLocked(table, handle);
    if (!slot) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return slot->object;
}

bool RemoveHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> dropped;  // destroyed after the table lock is released
    auto& table = Table();
    {
        std::lock_guard lock(table.mutex);
        Slot* slot = FindSlotLocked(table, handle);
        if (!slot) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        dropped = std::move(slot->object);
        slot->object.reset();
        ++slot->serial;
        table.freeSlots.push_back(static_cast<std::size_t>(slot - table.slots.data()));
    }
    return true;
}

HANDLE DuplicateHandleEntry(HANDLE handle) {
    auto object = ReferenceHandle(handle);
    return object ? InsertHandle(std::move(object)) : nullptr;
}

}  // namespace nemar::kernel

BOOL CloseHandle(HANDLE handle) {
    return nemar::kernel::RemoveHandle(handle) ? TRUE : FALSE;
}
