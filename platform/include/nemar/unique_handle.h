// Owners of kernel handles (folder: platform/kernel): UniqueHandle for the calls that return
// NULL on failure (events, mutexes, threads, processes), FileHandle for those that return
// INVALID_HANDLE_VALUE (CreateFileW, stream drivers, snapshots). Each closes its handle once
// when it goes, so an early return releases what was opened, in reverse order.
//
// UniqueOwner is the pattern under both and under the GDI owners of <nemar/gdi_owners.h>: a
// value, the value that means "nothing" and the call that gives the value back. The names of
// its members follow std::unique_ptr's (get, reset, release), so an owner reads like one.
#pragma once

#include <handleapi.h>
#include <windef.h>

#include <utility>

namespace nemar {

// Traits: `Value` (the handle type), `static Value Empty()` and `static void Close(Value)`.
template <class Traits>
class UniqueOwner {
public:
    using Value = typename Traits::Value;

    UniqueOwner() noexcept = default;
    // Takes over the value; the empty value is taken as nothing to close.
    explicit UniqueOwner(Value value) noexcept : m_value(value) {}
    UniqueOwner(UniqueOwner&& other) noexcept : m_value(other.release()) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;
    ~UniqueOwner() { reset(); }

    Value get() const noexcept { return m_value; }
    explicit operator bool() const noexcept { return m_value != Traits::Empty(); }

    // Closes the value held (if any) and takes the new one.
    void reset(Value value = Traits::Empty()) noexcept {
        Value old = std::exchange(m_value, value);
        if (old != Traits::Empty())
            Traits::Close(old);
    }
    // Gives the value up without closing it; the caller owns it now.
    [[nodiscard]] Value release() noexcept { return std::exchange(m_value, Traits::Empty()); }

private:
    Value m_value = Traits::Empty();
};

// Traits of a handle whose failure value is NULL and that CloseCall gives back.
template <class Handle, auto CloseCall>
struct NullEmptyTraits {
    using Value = Handle;
    static Value Empty() noexcept { return nullptr; }
    static void Close(Value value) noexcept { CloseCall(value); }
};

struct FileHandleTraits {
    using Value = HANDLE;
    static Value Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Value handle) noexcept { CloseHandle(handle); }
};

// A kernel handle whose failure value is NULL.
using UniqueHandle = UniqueOwner<NullEmptyTraits<HANDLE, CloseHandle>>;
// A handle whose failure value is INVALID_HANDLE_VALUE: files and stream drivers.
using FileHandle = UniqueOwner<FileHandleTraits>;

}  // namespace nemar
