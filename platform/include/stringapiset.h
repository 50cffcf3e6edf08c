// stringapiset.h: code-page conversion and string comparison (folder: platform/kernel).
#pragma once

#include <windef.h>
#include <winnls.h>

// Converts text of a code page (CP_ACP, CP_OEMCP, CP_UTF8, 1252, 1251, 1255, 932, 936, 949,
// 950, ...) to UTF-16. byteCount -1 converts up to and including the terminator; wideCount 0
// returns the length needed. Returns the characters written, or 0 with ERROR_INVALID_PARAMETER,
// ERROR_INVALID_FLAGS, ERROR_INSUFFICIENT_BUFFER, or (with MB_ERR_INVALID_CHARS) ERROR_NO_UNICODE_
// TRANSLATION. Without that flag invalid bytes become U+FFFD (UTF-8) or the page's default.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int byteCount,
                        LPWSTR wide, int wideCount);
// Converts UTF-16 to a code page. Characters the page lacks become defaultChar (NULL: the
// page's '?') and set *usedDefaultChar; both must be NULL for CP_UTF8 and CP_UTF7.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount,
                        LPSTR multiByte, int byteCount, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar);

#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define SORT_STRINGSORT 0x00001000

#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

// Compares two strings for sorting (count -1: up to the terminator). The order: white space
// and punctuation, then digits, then letters and everything else, each by code point after
// simple case folding; without NORM_IGNORECASE a lowercase letter sorts before its uppercase
// form when the strings are otherwise equal. Without SORT_STRINGSORT the hyphen and apostrophe
// weigh only when the strings are otherwise equal (word sort). Returns CSTR_LESS_THAN,
// CSTR_EQUAL or CSTR_GREATER_THAN, or 0 with ERROR_INVALID_PARAMETER / ERROR_INVALID_FLAGS.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR string1, int count1, LPCWSTR string2,
                   int count2);

// lstrcmpW/lstrcmpiW: CompareStringW in the user locale (without/with NORM_IGNORECASE), as
// -1, 0 or 1. NULL sorts before any string.
int lstrcmpW(LPCWSTR string1, LPCWSTR string2);
int lstrcmpiW(LPCWSTR string1, LPCWSTR string2);
int lstrlenW(LPCWSTR text);  // 0 for NULL
LPWSTR lstrcpyW(LPWSTR dest, LPCWSTR source);
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int count);  // count includes the terminator
LPWSTR lstrcatW(LPWSTR dest, LPCWSTR source);
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW
#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define CompareString CompareStringW
