// afxstr.h: CString, the class library's UTF-16 string (folder: platform/mfc). A value type over
// std::u16string that converts to const WCHAR* wherever the platform calls take a string.
#pragma once

#include <windef.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const WCHAR* text) : m_text(text ? text : u"") {}  // NOLINT: implicit, as callers expect
    CString(const WCHAR* text, int length) : m_text(text ? std::u16string(text, length) : u"") {}
    CString(std::u16string text) : m_text(std::move(text)) {}  // NOLINT

    operator const WCHAR*() const { return m_text.c_str(); }  // NOLINT
    const WCHAR* GetString() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    WCHAR GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }

    // Formats as swprintf does (%s a wide string); the text replaces the string's.
    void Format(const WCHAR* format, ...);
    void FormatV(const WCHAR* format, va_list args);

    // Case-sensitive comparison: < 0, 0 or > 0.
    int Compare(const WCHAR* other) const { return m_text.compare(other ? other : u""); }
    // -1 when absent.
    int Find(const WCHAR* part, int start = 0) const;

    CString Left(int count) const;
    CString Mid(int first, int count = -1) const;
    CString Right(int count) const;

    CString& operator=(const WCHAR* text) {
        m_text = text ? text : u"";
        return *this;
    }
    CString& operator+=(const WCHAR* text) {
        m_text += text ? text : u"";
        return *this;
    }
    CString& operator+=(WCHAR c) {
        m_text += c;
        return *this;
    }
    friend CString operator+(const CString& a, const WCHAR* b) {
        CString r(a);
        r += b;
        return r;
    }
    friend bool operator==(const CString& a, const WCHAR* b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CString& a, const WCHAR* b) { return a.Compare(b) != 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_text != b.m_text; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const WCHAR* a, const CString& b) { return CString(a) + b; }
    friend CString operator+(const CString& a, WCHAR c) { return CString(a.m_text + c); }

private:
    std::u16string m_text;
};
