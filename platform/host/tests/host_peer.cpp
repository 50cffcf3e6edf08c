// A second process for the tests of device-wide objects: it does one thing with a named object
// on the device its environment names, reports on stdout, and then waits for its stdin to
// close before it exits (or is killed by the test), never releasing what it holds.
//   host_peer hold-mutex NAME   -> "created <last error>"
//   host_peer set-event NAME    -> "set <0|error>"
#include <errhandlingapi.h>
#include <nemar/utf.h>
#include <synchapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    std::u16string name = nemar::Utf8ToUtf16(argv[2]);
    if (std::strcmp(argv[1], "hold-mutex") == 0) {
        HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
        std::printf("created %u\n", static_cast<unsigned>(mutex ? GetLastError() : 0xFFFFFFFFu));
    } else if (std::strcmp(argv[1], "set-event") == 0) {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
        BOOL ok = event && SetEvent(event);
        std::printf("set %u\n", static_cast<unsigned>(ok ? 0 : GetLastError()));
    } else {
        return 2;
    }
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    _exit(0);  // without releasing: devicehost must abandon what this process held
}
