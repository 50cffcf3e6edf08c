// A program of the device for the process tests. Its command line says what to do:
//   exit N            WinMain returns N
//   exitprocess N     ExitProcess(N) from inside WinMain
//   crash             dies on a fault
//   sleep             sleeps until killed
//   hold-mutex NAME   takes the named mutex, sets the event "NAME_ready", sleeps until killed
//   record TEXT...    writes its whole command line to HKLM\Software\NemarTest "CommandLine"
//                     and prints it as debug text, then returns 0
#include <windows.h>

#include <csignal>
#include <string>

namespace {

std::u16string Word(const std::u16string& line, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = line.find(u' ', start);
        if (start == std::u16string::npos)
            return {};
        ++start;
    }
    return line.substr(start, line.find(u' ', start) - start);
}

int Record(const std::u16string& line) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\NemarTest", 0, nullptr, 0, 0, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return 3;
    LONG result = RegSetValueExW(key, u"CommandLine", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(line.c_str()),
                                 static_cast<DWORD>((line.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    NKDbgPrintfW(u"recorded [%s]\r\n", line.c_str());
    return result == ERROR_SUCCESS ? 0 : 4;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    std::u16string line = commandLine;
    std::u16string verb = Word(line, 0);
    std::u16string argument = Word(line, 1);
    if (verb == u"exit")
        return _wtoi(argument.c_str());
    if (verb == u"exitprocess")
        ExitProcess(static_cast<UINT>(_wtoi(argument.c_str())));
    if (verb == u"crash") {
        std::signal(SIGSEGV, SIG_DFL);  // past any handler a sanitizer installed
        std::raise(SIGSEGV);
    }
    if (verb == u"sleep")
        Sleep(INFINITE);
    if (verb == u"hold-mutex") {
        HANDLE mutex = CreateMutexW(nullptr, TRUE, argument.c_str());
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, (argument + u"_ready").c_str());
        if (!mutex || !ready)
            return 5;
        SetEvent(ready);
        Sleep(INFINITE);
    }
    if (verb == u"record")
        return Record(line);
    return 2;
}
