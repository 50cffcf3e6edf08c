// CString's members that cut strings.
#include <afxstr.h>

#include <algorithm>

namespace {

size_t Clamp(int value, size_t limit) {
    return value < 0 ? 0 : std::min(static_cast<size_t>(value), limit);
}

}  // namespace

int CString::Find(const WCHAR* part, int start) const {
    if (!part || start < 0 || static_cast<size_t>(start) > m_text.size())
        return -1;
    size_t at = m_text.find(part, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, Clamp(count, m_text.size())));
}

CString CString::Mid(int first, int count) const {
    size_t from = Clamp(first, m_text.size());
    size_t length = count < 0 ? std::u16string::npos : static_cast<size_t>(count);
    return CString(m_text.substr(from, length));
}

CString CString::Right(int count) const {
    size_t n = Clamp(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}
