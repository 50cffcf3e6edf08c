// NKDbgPrintfW: the kernel debug print. Formats as swprintf does and hands the text on exactly
// as OutputDebugStringW does, so tests can assert a program's traces verbatim.
#include <debugapi.h>

#include "wide_format.h"

#include <nemar/trace.h>
#include <nemar/utf.h>

#include <cstdarg>

void NKDbgPrintfW(LPCWSTR format, ...) {
    if (!format)
        return;
    std::u16string text;
    va_list args;
    va_start(args, format);
    // A refused %n ends the text there; what came before is still printed.
    nemar::kernel::FormatText(text, format, &args, nemar::kernel::FormatDialect::Crt);
    va_end(args);
    if (!text.empty())
        nemar::ProgramDebugOutput(nemar::Utf16ToUtf8(text));
}
