// The process's GDI handle table (see gdi_object.h).
//
// A handle is 0x80000000 | serial << 24 | slot << 2: below 2^32, so programs that keep handles
// in 32-bit fields as on the device lose nothing; with the top bit set, so a GDI handle never
// looks like a small number or a kernel handle. The 7-bit serial is bumped when a slot is
// freed, so a handle kept after DeleteObject does not reach the object that reuses the slot.
#include "gdi_object.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace nemar::gdi {

namespace {

constexpr std::uintptr_t kHandleTag = 0x80000000u;
constexpr unsigned kSerialShift = 24;
constexpr std::size_t kMaxSlots = std::size_t{1} << 22;
// Freed slots wait in line until this many are free, so a program that makes and deletes one
// brush per paint does not cycle one slot through its 128 serials.
constexpr std::size_t kFreeSlotsBeforeReuse = 1024;

struct Slot {
    std::shared_ptr<GdiObject> object;
    std::uint32_t serial = 1;
};

struct Table {
    std::vector<Slot> slots;
    // Freed slots are reused oldest first, so a stale handle's serial is long out of date
    // before its slot comes round again.
    std::deque<std::size_t> freeSlots;
};

Table& TheTable() {
    static Table* table = new Table;  // outlives static destructors of other files
    return *table;
}

HGDIOBJ MakeHandle(std::size_t slot, std::uint32_t serial) {
    std::uintptr_t value = kHandleTag | (static_cast<std::uintptr_t>(serial & 0x7F) << kSerialShift) |
                           (slot << 2);
    return reinterpret_cast<HGDIOBJ>(value);
}

Slot* FindSlot(HGDIOBJ handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if ((value & ~std::uintptr_t{0xFFFFFFFF}) != 0 || (value & kHandleTag) == 0 || (value & 3))
        return nullptr;
    std::size_t slot = (value & ((std::uintptr_t{1} << kSerialShift) - 1)) >> 2;
    std::uint32_t serial = static_cast<std::uint32_t>((value >> kSerialShift) & 0x7F);
    Table& table = TheTable();
    if (slot >= table.slots.size())
        return nullptr;
    Slot& s = table.slots[slot];
    if (!s.object || (s.serial & 0x7F) != serial)
        return nullptr;
    return &s;
}

}  // namespace

std::unique_lock<std::recursive_mutex> GdiLock() {
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return std::unique_lock<std::recursive_mutex>(*mutex);
}

void SetInvalidHandle() {
    SetLastError(ERROR_INVALID_HANDLE);
}

HGDIOBJ InsertObject(std::shared_ptr<GdiObject> object, bool stock) {
    auto lock = GdiLock();
    Table& table = TheTable();
    std::size_t slot;
    if (table.freeSlots.size() > kFreeSlotsBeforeReuse ||
        (!table.freeSlots.empty() && table.slots.size() >= kMaxSlots)) {
        slot = table.freeSlots.front();
        table.freeSlots.pop_front();
    } else {
        if (table.slots.size() >= kMaxSlots) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        table.slots.emplace_back();
        slot = table.slots.size() - 1;
    }
    Slot& s = table.slots[slot];
    object->m_handle = MakeHandle(slot, s.serial);
    object->m_stock = stock;
    s.object = std::move(object);
    return s.object->m_handle;
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle) {
    auto lock = GdiLock();
    Slot* slot = FindSlot(handle);
    return slot ? slot->object : nullptr;
}

bool RemoveObject(HGDIOBJ handle) {
    auto lock = GdiLock();
    Slot* slot = FindSlot(handle);
    if (!slot || slot->object->IsStock())
        return false;
    std::shared_ptr<GdiObject> object = std::move(slot->object);
    slot->object.reset();
    ++slot->serial;
    TheTable().freeSlots.push_back(static_cast<std::size_t>(slot - TheTable().slots.data()));
    return true;  // `object` is released here, outside the slot
}

}  // namespace nemar::gdi
