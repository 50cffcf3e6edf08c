#include "device/process_helpers.h"

#include "device/file_helpers.h"

#include <string>

BOOL StartProcess(LPCWSTR program, LPCWSTR commandLine, BOOL checkExists) {
    if (checkExists && !PathExists(program, FALSE)) return FALSE;
    // CreateProcess may write into the command line, so it gets a copy of its own.
    std::u16string line = commandLine ? commandLine : u"";
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &info)) {
        return FALSE;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return TRUE;
}
