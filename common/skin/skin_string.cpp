/*
 * Keeps UTF-16 text in a heap buffer that each string owns alone. The buffer's address is stored
 * as plain bytes and copied in and out with memcpy, so the field needs no pointer alignment. Empty
 * text is a null address with length 0. Copies go through Assign, while moves take over the
 * address and empty the source.
 */
#include "skin/skin_string.h"

#include <cstring>

namespace skin {

SkinString::SkinString(SkinString&& other) noexcept {
    std::memcpy(m_address, other.m_address, sizeof m_address);
    m_length = other.m_length;
    other.SetData(nullptr);
    other.m_length = 0;
}

SkinString& SkinString::operator=(const SkinString& other) {
    if (this != &other)
        Assign(other.View());
    return *this;
}

SkinString& SkinString::operator=(SkinString&& other) noexcept {
    if (this != &other) {
        // The old buffer must go before its address is overwritten.
        Free();
        std::memcpy(m_address, other.m_address, sizeof m_address);
        m_length = other.m_length;
        other.SetData(nullptr);
        other.m_length = 0;
    }
    return *this;
}

SkinString& SkinString::operator=(std::u16string_view text) {
    Assign(text);
    return *this;
}

const WCHAR* SkinString::CStr() const {
    WCHAR* data = Data();
    return data ? data : u"";
}

WCHAR* SkinString::Data() const {
    WCHAR* data = nullptr;
    static_assert(sizeof data == sizeof m_address);
    std::memcpy(&data, m_address, sizeof data);
    return data;
}

// Does not free the previous buffer; callers do that first.
void SkinString::SetData(WCHAR* data) {
    std::memcpy(m_address, &data, sizeof data);
}

void SkinString::Assign(std::u16string_view text) {
    // Copy first: text may point into this string's own buffer.
    WCHAR* copy = nullptr;
    if (!text.empty()) {
        // One unit extra for the NUL that CStr relies on.
        copy = new WCHAR[text.size() + 1];
        std::memcpy(copy, text.data(), text.size() * sizeof(WCHAR));
        copy[text.size()] = 0;
    }
    Free();
    SetData(copy);
    m_length = static_cast<std::uint32_t>(text.size());
}

void SkinString::Free() {
    delete[] Data();
    SetData(nullptr);
    m_length = 0;
}

}  // namespace skin
