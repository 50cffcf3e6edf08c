// OutputDebugString: a program's debug text, passed on unchanged (see debugapi.h).
#include <debugapi.h>

#include <nemar/trace.h>
#include <nemar/utf.h>

void OutputDebugStringW(LPCWSTR text) {
    if (text)
        nemar::ProgramDebugOutput(nemar::Utf16ToUtf8(text));
}

void OutputDebugStringA(LPCSTR text) {
    if (text)
        nemar::ProgramDebugOutput(text);
}
