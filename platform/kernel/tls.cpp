// Thread-local storage slots: TlsAlloc, TlsFree, TlsGetValue, TlsSetValue.
//
// Each slot has a generation, odd while the slot is allocated: TlsAlloc and TlsFree each bump
// it. A thread's value counts only while it was stored under the slot's current generation, so
// a freshly allocated slot reads NULL in every thread without visiting the other threads'
// storage, as the device clears a slot in all threads when it is freed.
#include <nemar/thread_api.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <array>
#include <atomic>
#include <mutex>

namespace {

struct SlotTable {
    std::mutex allocation;  // serialises TlsAlloc and TlsFree; reads go by the generations
    std::array<std::atomic<std::uint32_t>, TLS_MINIMUM_AVAILABLE> generation{};
};

SlotTable& Slots() {
    static SlotTable* slots = new SlotTable;  // thread exits may outlive static destructors
    return *slots;
}

bool Allocated(std::uint32_t generation) {
    return (generation & 1) != 0;
}

struct ThreadValue {
    LPVOID value = nullptr;
    std::uint32_t generation = 0;
};
thread_local std::array<ThreadValue, TLS_MINIMUM_AVAILABLE> t_values;

// The slot's current generation when the index is allocated, else 0.
std::uint32_t LiveGeneration(DWORD index) {
    if (index >= TLS_MINIMUM_AVAILABLE)
        return 0;
    std::uint32_t generation = Slots().generation[index].load(std::memory_order_acquire);
    return Allocated(generation) ? generation : 0;
}

}  // namespace

DWORD TlsAlloc() {
    auto& slots = Slots();
    std::lock_guard lock(slots.allocation);
    for (DWORD index = 0; index < TLS_MINIMUM_AVAILABLE; ++index) {
        if (!Allocated(slots.generation[index].load())) {
            slots.generation[index].fetch_add(1, std::memory_order_acq_rel);
            return index;
        }
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD index) {
    auto& slots = Slots();
    std::lock_guard lock(slots.allocation);
    if (LiveGeneration(index) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    slots.generation[index].fetch_add(1, std::memory_order_acq_rel);
    return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
    std::uint32_t generation = LiveGeneration(index);
    if (generation == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    const ThreadValue& slot = t_values[index];
    return slot.generation == generation ? slot.value : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
    std::uint32_t generation = LiveGeneration(index);
    if (generation == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    t_values[index] = {value, generation};
    return TRUE;
}
