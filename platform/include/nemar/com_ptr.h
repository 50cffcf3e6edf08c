// ComPtr: one owned reference on a COM interface, released when it goes (folder: platform/com).
#pragma once

#include <unknwn.h>

#include <utility>

namespace nemar {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes a new reference on the pointer.
    explicit ComPtr(T* pointer) : m_pointer(pointer) {
        if (m_pointer)
            m_pointer->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_pointer) {}
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static ComPtr Adopt(T* pointer) {
        ComPtr result;
        result.m_pointer = pointer;
        return result;
    }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    // For calls that hand out a reference: releases the current one first.
    T** Out() {
        Reset();
        return &m_pointer;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    void Reset() {
        if (T* old = std::exchange(m_pointer, nullptr))
            old->Release();
    }
    T* Detach() { return std::exchange(m_pointer, nullptr); }

    // QueryInterface into another ComPtr.
    template <class U>
    HRESULT As(REFIID iid, ComPtr<U>* other) const {
        if (!m_pointer)
            return E_POINTER;
        return m_pointer->QueryInterface(iid, other->OutVoid());
    }

private:
    T* m_pointer = nullptr;
};

}  // namespace nemar
