// crt_wide.h: the wide C library with Microsoft semantics (folder: platform/kernel). The calls
// are overloads on WCHAR (char16_t) beside the C library's wchar_t ones, so device code written
// for the device's CRT keeps its calls: wcslen, _wcsicmp, _wtoi, swprintf, wsprintfW, ...
//
// Microsoft semantics that differ from glibc's: long is 32 bits (%ld, wcstol, _wtol); in the
// wide formatting calls %s and %c take wide text and %S and %C narrow text (narrow text goes
// through the device's ANSI code page); floating point is printed with the C locale's '.' and
// three exponent digits ("1e+020"), infinities and NaNs as "1.#INF", "-1.#IND", "1.#QNAN".
#pragma once

#include <windef.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <cwctype>

// ---- Strings (wide_string.cpp) -------------------------------------------------------------

size_t wcslen(const WCHAR* text);
WCHAR* wcscpy(WCHAR* dest, const WCHAR* source);
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* source, size_t count);  // pads with zeros to count
WCHAR* wcscat(WCHAR* dest, const WCHAR* source);
WCHAR* wcsncat(WCHAR* dest, const WCHAR* source, size_t count);  // always terminates
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
// Compare without regard to case (Unicode simple case folding, as file and registry names).
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
const WCHAR* wcschr(const WCHAR* text, WCHAR c);
WCHAR* wcschr(WCHAR* text, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* text, WCHAR c);
WCHAR* wcsrchr(WCHAR* text, WCHAR c);
const WCHAR* wcsstr(const WCHAR* text, const WCHAR* search);
WCHAR* wcsstr(WCHAR* text, const WCHAR* search);
const WCHAR* wcspbrk(const WCHAR* text, const WCHAR* set);
WCHAR* wcspbrk(WCHAR* text, const WCHAR* set);
size_t wcsspn(const WCHAR* text, const WCHAR* set);
size_t wcscspn(const WCHAR* text, const WCHAR* set);
// Microsoft's two-argument form keeps its position per thread; the three-argument form in *context.
WCHAR* wcstok(WCHAR* text, const WCHAR* delimiters);
WCHAR* wcstok(WCHAR* text, const WCHAR* delimiters, WCHAR** context);
WCHAR* _wcsdup(const WCHAR* text);  // malloc'd copy (free with free); NULL when out of memory
WCHAR* _wcslwr(WCHAR* text);        // in place; returns text
WCHAR* _wcsupr(WCHAR* text);

// ---- Character classes (wide_ctype.cpp) ----------------------------------------------------
// Unicode classification and case mapping, as the device's CRT gives for wide characters.
// The int overloads keep calls with an int argument unambiguous beside the wint_t ones.

#define NEMAR_WIDE_CLASSIFIER(name) \
    int name(WCHAR c);              \
    int name(int c);
NEMAR_WIDE_CLASSIFIER(iswalpha)
NEMAR_WIDE_CLASSIFIER(iswdigit)
NEMAR_WIDE_CLASSIFIER(iswxdigit)
NEMAR_WIDE_CLASSIFIER(iswalnum)
NEMAR_WIDE_CLASSIFIER(iswspace)
NEMAR_WIDE_CLASSIFIER(iswupper)
NEMAR_WIDE_CLASSIFIER(iswlower)
NEMAR_WIDE_CLASSIFIER(iswpunct)
NEMAR_WIDE_CLASSIFIER(iswprint)
NEMAR_WIDE_CLASSIFIER(iswgraph)
NEMAR_WIDE_CLASSIFIER(iswcntrl)
#undef NEMAR_WIDE_CLASSIFIER
WCHAR towlower(WCHAR c);
int towlower(int c);
WCHAR towupper(WCHAR c);
int towupper(int c);

// ---- Numbers (wide_number.cpp) -------------------------------------------------------------
// Leading white space and a sign are skipped; conversion stops at the first character that is
// not a digit. A value out of range saturates (and wcstol/wcstoul set errno to ERANGE).

int _wtoi(const WCHAR* text);
long _wtol(const WCHAR* text);  // in the 32-bit range of the device's long
long long _wtoi64(const WCHAR* text);
double _wtof(const WCHAR* text);
// base 0 takes 0x.. as hexadecimal and 0.. as octal; the results keep the 32-bit range of the
// device's long (wcstoul("-1") is 4294967295).
long wcstol(const WCHAR* text, WCHAR** end, int base);
unsigned long wcstoul(const WCHAR* text, WCHAR** end, int base);
long long _wcstoi64(const WCHAR* text, WCHAR** end, int base);
unsigned long long _wcstoui64(const WCHAR* text, WCHAR** end, int base);
// Decimal notation only (no hexadecimal, infinity or NaN words), as the device's CRT reads.
double wcstod(const WCHAR* text, WCHAR** end);
// radix 2..36; a negative value gets a '-' only in radix 10 (other radixes show the bits).
WCHAR* _itow(int value, WCHAR* buffer, int radix);
WCHAR* _ltow(long value, WCHAR* buffer, int radix);  // value taken in the 32-bit range
WCHAR* _ultow(unsigned long value, WCHAR* buffer, int radix);
WCHAR* _i64tow(long long value, WCHAR* buffer, int radix);
WCHAR* _ui64tow(unsigned long long value, WCHAR* buffer, int radix);

// ---- Formatting (wide_printf.cpp) ----------------------------------------------------------
// The counted forms write at most count characters including the terminator and always
// terminate (count > 0); they return the length written, or -1 when the text did not fit.
// %n is refused: the call returns -1 with an empty result.

int swprintf(WCHAR* buffer, const WCHAR* format, ...);  // the device's form, without a count
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, const WCHAR* format, va_list args);
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
int _scwprintf(const WCHAR* format, ...);  // the length the text would have
int _vscwprintf(const WCHAR* format, va_list args);
// Narrow forms with the same semantics (%s narrow, %S wide through the ANSI code page).
int _snprintf(char* buffer, size_t count, const char* format, ...);
int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);

// wsprintfW (winuser's on the device): at most 1024 characters including the terminator, no
// floating point (%f and the like are copied as text). Returns the length stored.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW

// ---- Streams on device paths (wide_stdio.cpp) -----------------------------------------------
// _wfopen maps the device path as CreateFileW does and opens a C stream on the host file; fread,
// fwrite, fseek, ftell and fclose are the C library's. Modes: r, w, a with an optional '+', and
// 'b' (binary) or 't' (text, the default). A missing file, a folder, a read-only file opened
// for writing or a bad mode give NULL with errno set (ENOENT, EACCES, EINVAL).
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
// Reads one line, at most count - 1 characters, keeping its '\n'; NULL at the end of the
// stream before any character or on an error. On a text-mode stream the bytes are characters
// of the device's ANSI code page (GetACP; two-byte characters of the CJK pages included) and
// "\r\n" reads as "\n"; on a binary stream the bytes are UTF-16LE units.
WCHAR* fgetws(WCHAR* buffer, int count, FILE* stream);

// ---- Scanning (wide_scan.cpp) --------------------------------------------------------------
// Conversions d i u x X o c s [ f e g n % with widths, '*', and h l ll I64 modifiers (l is
// 32-bit for integers, double for f). %s and %c store wide text; %S, %hs, %C narrow text.
// Returns the number of fields stored, or EOF when the input ended before the first one.
int swscanf(const WCHAR* input, const WCHAR* format, ...);
int vswscanf(const WCHAR* input, const WCHAR* format, va_list args);
