// The printf engine behind swprintf, _snwprintf, wsprintfW, _snprintf and NKDbgPrintfW, with
// the device CRT's semantics (see nemar/crt_wide.h): Microsoft length modifiers (l is 32 bits,
// I64, I32, I), %s/%S and %c/%C taking the text width of the calling function and the other
// one, "(null)" for a null string, three-digit exponents and "1.#INF"-style special values.
#pragma once

#include <cstdarg>
#include <string>

namespace nemar::kernel {

enum class FormatDialect {
    Crt,       // the C library's printf family
    Wsprintf,  // wsprintfW: no floating point; %f and the like are copied as text
};

// Appends the formatted text to out. Returns false when the format asks for %n, which the
// device's CRT refuses; out then holds what came before it.
bool FormatText(std::u16string& out, const char16_t* format, va_list* args, FormatDialect dialect);
bool FormatText(std::string& out, const char* format, va_list* args, FormatDialect dialect);

}  // namespace nemar::kernel
