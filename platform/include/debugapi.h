// debugapi.h: a program's debug text (folder: platform/kernel). The text is behaviour: tests
// capture it verbatim through nemar::SetDebugSink; otherwise it goes to stderr behind the
// process name, and devicehost keeps the last lines of each process for `devicectl log`.
#pragma once

#include <windef.h>

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
inline void OutputDebugString(LPCWSTR text) { OutputDebugStringW(text); }

// The kernel debug print: formats as swprintf does (%s is a wide string) and writes the result
// as OutputDebugStringW does.
void NKDbgPrintfW(LPCWSTR format, ...);

#define RETAILMSG(cond, printf_exp) ((cond) ? (NKDbgPrintfW printf_exp), 1 : 0)
#define DEBUGMSG(cond, printf_exp) ((void)0)
#define DEBUGCHK(exp) ((void)0)
#define ERRORMSG(cond, printf_exp) ((cond) ? (NKDbgPrintfW printf_exp), 1 : 0)
