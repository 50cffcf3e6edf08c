// The printf family of the device's CRT on WCHAR (swprintf in both its forms, _snwprintf,
// vswprintf, _scwprintf), wsprintfW, and the narrow _snprintf: each formats with the engine of
// wide_format.cpp and then applies its own buffer rules.
//
// The counted forms always terminate the buffer, also when the text is cut. The device's CRT
// leaves a cut buffer unterminated, which lets a later read run past the end; returning -1
// for a cut text as it does keeps callers that test the result working.
#include <nemar/crt_wide.h>

#include "wide_format.h"

#include <algorithm>
#include <climits>
#include <string>

using nemar::kernel::FormatDialect;
using nemar::kernel::FormatText;

namespace {

constexpr std::size_t kWsprintfLimit = 1024;  // wsprintf's buffer size, terminator included

template <class Char>
bool Format(std::basic_string<Char>& text, const Char* format, va_list args,
            FormatDialect dialect = FormatDialect::Crt) {
    if (!format)
        return false;
    va_list copy;
    va_copy(copy, args);
    bool ok = FormatText(text, format, &copy, dialect);
    va_end(copy);
    return ok;
}

int ClampLength(std::size_t length) {
    return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

// Copies text into a buffer of count characters; -1 when it had to be cut or was refused.
template <class Char>
int StoreCounted(Char* buffer, std::size_t count, const std::basic_string<Char>& text, bool ok) {
    if (!buffer || count == 0)
        return -1;
    if (!ok) {
        buffer[0] = 0;
        return -1;
    }
    std::size_t stored = std::min(text.size(), count - 1);
    std::copy_n(text.data(), stored, buffer);
    buffer[stored] = 0;
    return stored == text.size() ? ClampLength(stored) : -1;
}

int StoreUnbounded(WCHAR* buffer, const std::u16string& text, bool ok) {
    if (!buffer)
        return -1;
    if (!ok) {
        buffer[0] = 0;
        return -1;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return ClampLength(text.size());
}

}  // namespace

int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args) {
    std::u16string text;
    bool ok = Format(text, format, args);
    return StoreUnbounded(buffer, text, ok);
}

int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    std::u16string text;
    bool ok = Format(text, format, args);
    return StoreCounted(buffer, count, text, ok);
}

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    return vswprintf(buffer, count, format, args);
}

int swprintf(WCHAR* buffer, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vswprintf(buffer, format, args);
    va_end(args);
    return result;
}

int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vswprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vswprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int _vscwprintf(const WCHAR* format, va_list args) {
    std::u16string text;
    return Format(text, format, args) ? ClampLength(text.size()) : -1;
}

int _scwprintf(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = _vscwprintf(format, args);
    va_end(args);
    return result;
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
    std::string text;
    bool ok = Format(text, format, args);
    return StoreCounted(buffer, count, text, ok);
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
    if (!buffer)
        return 0;
    std::u16string text;
    Format(text, format, args, FormatDialect::Wsprintf);
    std::size_t stored = std::min(text.size(), kWsprintfLimit - 1);
    std::copy_n(text.data(), stored, buffer);
    buffer[stored] = 0;
    return static_cast<int>(stored);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int result = wvsprintfW(buffer, format, args);
    va_end(args);
    return result;
}
