// Starting and driving the window peer (see window_peer.h); the build names the program in
// NEMAR_WINDOW_PEER.
#include <nemar/testing/window_peer.h>

#include <cstdint>
#include <cstdio>

namespace nemar::testing {

PeerProcess::PeerProcess(const std::string& className, const std::string& windowName,
                         const ChildProcess::Options& options)
    : m_child({NEMAR_WINDOW_PEER, className, windowName}, options) {
    std::string ready = m_child.ReadLine();
    if (ready.rfind("ready ", 0) == 0)
        m_hwnd = reinterpret_cast<HWND>(
            static_cast<std::uintptr_t>(std::stoul(ready.substr(6), nullptr, 16)));
}

std::string HexHandle(HWND hwnd) {
    char text[32];
    std::snprintf(text, sizeof text, "%lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hwnd)));
    return text;
}

}  // namespace nemar::testing
