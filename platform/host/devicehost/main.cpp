// devicehost's executable: serves one device root until stopped (SIGTERM, SIGINT, or
// `devicectl stop`).
//   devicehost --root DIR [--headless] [--boot] [--ready-fd N]
// --headless (or NEMAR_HEADLESS=1): no panel window, even when the host has a screen.
// --boot: the device boots as it does when switched on: it runs \Windows\bootkick.exe, and
// runs it again whenever the power key switches it on after a power-off.
// --ready-fd: a descriptor that receives one byte once the socket is listening, and is closed
// (what `devicectl start` waits for).
#include "devicehost/host_server.h"

#include <nemar/device_env.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

nemar::host::HostServer* g_server = nullptr;

void OnStopSignal(int) {
    if (g_server)
        g_server->RequestStop();
}

int Usage() {
    std::fprintf(stderr, "usage: devicehost --root DIR [--headless] [--boot] [--ready-fd N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    int readyFd = -1;
    bool headless = false;
    bool boot = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (arg == "--ready-fd" && i + 1 < argc)
            readyFd = std::atoi(argv[++i]);
        else if (arg == "--headless")
            headless = true;
        else if (arg == "--boot")
            boot = true;
        else
            return Usage();
    }
    if (root.empty())
        return Usage();
    std::signal(SIGPIPE, SIG_IGN);
    // devicehost reads the device's registry (the power manager's settings) as the device's
    // programs do; it talks to no devicehost itself.
    nemar::SetDeviceEnvironment(root, "");
    nemar::host::HostServer server(root);
    if (DWORD error = server.Listen(); error != 0) {
        std::fprintf(stderr, "devicehost: cannot serve %s (error %u)\n", root.c_str(),
                     static_cast<unsigned>(error));
        return 1;
    }
    // Headless when asked, or when the host has no screen to show the panel on.
    const char* forced = std::getenv("NEMAR_HEADLESS");
    if (forced && std::strcmp(forced, "1") == 0)
        headless = true;
    if (!headless)
        server.OpenPanelWindow();
    g_server = &server;
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    if (readyFd >= 0) {
        char ready = 'R';
        (void)!::write(readyFd, &ready, 1);
        ::close(readyFd);
    }
    if (boot) {
        server.SetBootProgram(u"\\Windows\\bootkick.exe");
        server.Boot();
    }
    server.Run();
    g_server = nullptr;
    return 0;
}
