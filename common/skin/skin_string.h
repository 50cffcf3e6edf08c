// The owned UTF-16 string of a skin control record. The record has a fixed size of 188 bytes,
// with every field 4-byte aligned; a std::u16string would not fit in the 20 bytes each text
// field has there, so this small type keeps its heap buffer's address as two 32-bit words (read
// and written with memcpy, never through a misaligned pointer) beside the length.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace skin {

class SkinString {
public:
    SkinString() = default;
    SkinString(std::u16string_view text) { Assign(text); }  // NOLINT: converts like a string
    SkinString(const SkinString& other) { Assign(other.View()); }
    SkinString(SkinString&& other) noexcept;
    SkinString& operator=(const SkinString& other);
    SkinString& operator=(SkinString&& other) noexcept;
    SkinString& operator=(std::u16string_view text);
    ~SkinString() { Free(); }

    std::u16string_view View() const { return {Data(), m_length}; }
    std::u16string Str() const { return std::u16string(View()); }
    // NUL-terminated; an empty string gives "".
    const WCHAR* CStr() const;
    size_t Size() const { return m_length; }
    bool Empty() const { return m_length == 0; }
    bool operator==(std::u16string_view text) const { return View() == text; }

private:
    WCHAR* Data() const;
    void SetData(WCHAR* data);
    void Assign(std::u16string_view text);
    void Free();

    std::uint32_t m_address[2] = {0, 0};  // the buffer's address; null for the empty string
    std::uint32_t m_length = 0;           // characters, without the terminating NUL
    std::uint32_t m_spare[2] = {0, 0};    // keeps the field at its 20 bytes
};
static_assert(sizeof(SkinString) == 20 && alignof(SkinString) == 4);

}  // namespace skin
