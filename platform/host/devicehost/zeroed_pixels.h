// Framebuffer memory taken already zeroed from the allocator (fresh pages of the kernel for a
// buffer this large), so an output that shows only the empty desktop costs no page until
// something is drawn on it. The empty desktop's colour is 0 for that reason.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace nemar::host {

template <class T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(std::size_t count) {
        void* memory = std::calloc(count, sizeof(T));
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }

    // A default-made element is left as calloc gave it: zero.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const {
        return true;
    }
};

using PixelBuffer = std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>>;

}  // namespace nemar::host
