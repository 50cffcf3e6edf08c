// tchar.h: the _t names of the Unicode build (folder: platform/kernel). TCHAR is WCHAR, so each
// name stands for the wide call of nemar/crt_wide.h, as in the device's Unicode build.
#pragma once

#include <windef.h>

#include <nemar/crt_wide.h>

// WCHAR is char16_t, an unsigned type, so _TSCHAR is no signed variant: a character stored in it
// is never negative.
typedef WCHAR _TCHAR;
typedef WCHAR _TSCHAR;
typedef WCHAR _TUCHAR;

// The prefix is pasted onto the argument before any macro in it is expanded. _T("abc") becomes
// u"abc", but _T(NAME) becomes the identifier uNAME even where NAME is a macro for a literal.
#define _T(x) u##x
#define _TEXT(x) u##x

// These are object-like macros, so arguments pass through untouched and the name also works as a
// function pointer. They also rename a member or variable that happens to be spelled the same.
#define _tcslen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcspbrk wcspbrk
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcstok wcstok
#define _tcsdup _wcsdup
#define _tcslwr _wcslwr
#define _tcsupr _wcsupr

#define _ttoi _wtoi
#define _ttol _wtol
#define _ttoi64 _wtoi64
// Same targets as the _ttoi family above, so either spelling gives the same result.
#define _tstoi _wtoi
#define _tstol _wtol
#define _tstoi64 _wtoi64
#define _ttof _wtof
#define _tstof _wtof
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstoi64 _wcstoi64
#define _tcstoui64 _wcstoui64
#define _tcstod wcstod
#define _itot _itow
#define _ltot _ltow
#define _ultot _ultow
#define _i64tot _i64tow
#define _ui64tot _ui64tow

#define _istalpha iswalpha
#define _istdigit iswdigit
#define _istxdigit iswxdigit
#define _istalnum iswalnum
#define _istspace iswspace
#define _istupper iswupper
#define _istlower iswlower
#define _istpunct iswpunct
#define _istprint iswprint
#define _istgraph iswgraph
#define _istcntrl iswcntrl
#define _totlower towlower
#define _totupper towupper

#define _stprintf swprintf
#define _sntprintf _snwprintf
#define _vstprintf vswprintf
#define _vsntprintf _vsnwprintf
#define _sctprintf _scwprintf
#define _stscanf swscanf

#define _tfopen _wfopen
#define _fgetts fgetws
#define _fputts fputws
