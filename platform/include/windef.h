// windef.h: the basic Win32 types, handles and geometry records (folder: platform/kernel).
// Integer types follow the Win64 model (WPARAM/LPARAM/LRESULT 64-bit, DWORD/LONG 32-bit);
// device text is UTF-16 (WCHAR = char16_t) and wide literals are written u"...".
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define WINAPIV
#define APIENTRY
#define CALLBACK
// C linkage keeps the symbol name unmangled, so a function declared with it can be found by its
// plain name but cannot be overloaded.
#define STDAPI extern "C" HRESULT
#define STDAPICALLTYPE
#define STDMETHODCALLTYPE
#define CONST const
#define VOID void
#define FAR
#define NEAR
#define IN
#define OUT
#define OPTIONAL

#ifndef UNICODE
#define UNICODE 1
#endif
#ifndef _UNICODE
#define _UNICODE 1
#endif

// An int, so a true result may be any non-zero value: test against FALSE or zero, not for equality
// with TRUE.
typedef int BOOL;
typedef int INT;
typedef unsigned int UINT;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
// Fixed at 32 bits because the compiler's own long is 64 bits wide on some hosts, which would
// change record layouts.
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef unsigned char UCHAR;
typedef char CHAR;
typedef float FLOAT;
typedef double DOUBLE;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::int64_t INT64;
typedef std::uint64_t UINT64;
typedef std::int32_t INT32;
typedef std::uint32_t UINT32;
typedef std::int16_t INT16;
typedef std::uint16_t UINT16;
typedef std::int8_t INT8;
typedef std::uint8_t UINT8;
typedef std::uint64_t DWORD64;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef std::size_t SIZE_T;
typedef std::intptr_t SSIZE_T;
// One byte, unlike BOOL: storing a BOOL of 0x100 here keeps the low byte and reads back as false.
typedef BYTE BOOLEAN;
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef LONG HRESULT;
typedef DWORD LCID;
typedef WORD LANGID;

// Two bytes on the usual hosts, whatever the size of wchar_t, so L"..." literals do not convert to
// it. Lengths count UTF-16 units, and a character beyond U+FFFF takes two.
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef WCHAR* LPTSTR;
typedef const WCHAR* LPCTSTR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* PWCHAR;
typedef TCHAR* PTCHAR;

// Pointer-sized, so a message can carry a pointer. Passing one through a DWORD or LONG on the way
// cuts off its upper half on a 64-bit host.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef BOOL* PBOOL;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef WORD* PWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef INT* LPINT;
typedef UINT* PUINT;
typedef ULONG* PULONG;
typedef COLORREF* LPCOLORREF;

#define TRUE 1
#define FALSE 0
#ifndef NULL
// The standard <cstddef> included above defines NULL itself, so this is a fallback.
#define NULL nullptr
#endif
#define MAX_PATH 260

#define TEXT(quote) u##quote
#define __TEXT(quote) u##quote

// Handles. HANDLE is the kernel's; the others are distinct pointer types as in Win32, so a
// program cannot pass a window where a DC is expected. HWND values are device-wide numbers.
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
#define DECLARE_HANDLE(name) \
    struct name##__ {        \
        int unused;          \
    };                       \
    typedef struct name##__* name
// Expands to a pointer to its own struct HWND__. It converts to HANDLE implicitly, as any object
// pointer does to void*, but the way back needs a cast.
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HWAVEIN);
DECLARE_HANDLE(HWAVEOUT);
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
// A plain void*, so bitmaps, brushes, pens and fonts all pass without a cast, and the compiler
// cannot tell a wrong kind of handle here.
typedef HANDLE HGDIOBJ;
typedef HICON HCURSOR;
typedef HKEY* PHKEY;
typedef int HFILE;

// Minus one is widened to pointer size first, giving a pointer with all bits set. It is not null,
// so a null test does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// LRESULT and INT_PTR are both intptr_t, so this is the same type as WNDPROC and the compiler
// accepts one in place of the other.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(WINAPI* FARPROC)();
typedef INT_PTR(WINAPI* PROC)();

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* PPOINT;
typedef POINT* LPPOINT;
typedef POINT POINTL;

struct POINTS {
    SHORT x;
    SHORT y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* PSIZE;
typedef SIZE* LPSIZE;
typedef SIZE SIZEL;

// By Win32 convention right and bottom lie just outside the area: {10, 20, 110, 70} is 100 wide
// and 50 high.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* PRECT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef RECT RECTL;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* PFILETIME;
typedef FILETIME* LPFILETIME;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* PSYSTEMTIME;
typedef SYSTEMTIME* LPSYSTEMTIME;

// The views share the same eight bytes, low half first, which matches QuadPart on a little-endian
// host: LowPart 1 with HighPart 1 reads as 4294967297.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};
typedef LARGE_INTEGER* PLARGE_INTEGER;

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* PSECURITY_ATTRIBUTES;

#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a)&0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b)&0xff))) << 8))
// The high word is widened to an unsigned DWORD before the shift, so a set top bit does not
// overflow a signed int. MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a)&0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b)&0xffff))) << 16))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)((DWORD_PTR)(l) >> 16))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)((DWORD_PTR)(w) >> 8))
// MAKELONG is signed, so the DWORD cast stops sign extension to 64 bits: a high word of 0x8000
// gives 0x80000000, with the upper half zero.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short restores the sign of a coordinate left of the origin: 0xFFF6 gives -10, where
// LOWORD alone gives 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Red takes the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. Components are cut to a byte, so
// 256 becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Needs a real array. A pointer, such as an array parameter, compiles too but yields pointer size
// divided by element size.
#define ARRAYSIZE(a) (sizeof(a) / sizeof((a)[0]))
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#define UNREFERENCED_PARAMETER(p) (void)(p)
#define FIELD_OFFSET(type, field) offsetof(type, field)
