// CString's members that cut and format strings.
#include <afxstr.h>

#include <nemar/crt_wide.h>

#include <algorithm>

namespace {

// Brings a count or position into 0..limit: with limit 5, -3 gives 0 and 9 gives 5. This keeps the
// substr calls below from throwing.
size_t Clamp(int value, size_t limit) {
    return value < 0 ? 0 : std::min(static_cast<size_t>(value), limit);
}

}  // namespace

int CString::Find(const WCHAR* part, int start) const {
    // A start equal to the length is allowed: an empty part is found there, any other gives -1.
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
    // A negative count means the rest of the string, and substr cuts a long one: Mid(4, 10) of
    // "abcdef" gives "ef".
    size_t length = count < 0 ? std::u16string::npos : static_cast<size_t>(count);
    return CString(m_text.substr(from, length));
}

CString CString::Right(int count) const {
    size_t n = Clamp(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

void CString::Format(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const WCHAR* format, va_list args) {
    if (!format) {
        m_text.clear();
        return;
    }
    va_list measure;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(measure, args);
    const int length = _vscwprintf(format, measure);
    va_end(measure);
    if (length < 0) {
        m_text.clear();  // a format the formatter refuses gives an empty string
        return;
    }
    // Formatted into a separate buffer, so an argument may point into this string's own text.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    _vsnwprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    m_text = std::move(text);
}
