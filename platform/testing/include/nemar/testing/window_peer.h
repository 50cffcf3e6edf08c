// A second program with one window on the current device (folder: platform/testing), for tests
// of messages between programs and the benchmarks: the window_peer program (its commands and
// reports are listed in programs/window_peer.cpp), started directly on the host with this
// process's device environment. Commands go to its stdin; its reports come back line by line.
#pragma once

#include <nemar/testing/child_process.h>

#include <windef.h>

#include <string>

namespace nemar::testing {

class PeerProcess {
public:
    // Starts the peer with a window of this class and name and waits for its "ready" line.
    PeerProcess(const std::string& className, const std::string& windowName,
                const ChildProcess::Options& options = {});

    // The peer's window; null when it did not start or made none.
    HWND hwnd() const { return m_hwnd; }
    pid_t pid() const { return m_child.Pid(); }

    // A write that fails shows as the missing answer.
    void Command(const std::string& line) { m_child.Write(line + "\n"); }
    // The next report line ("" when the peer ended or said nothing for kLongWaitMs).
    std::string ReadLine() { return m_child.ReadLine(); }
    // Waits for the peer to end; true when it did within timeoutMs.
    bool WaitExit(int timeoutMs) { return m_child.WaitExit(timeoutMs); }

private:
    ChildProcess m_child;
    HWND m_hwnd = nullptr;
};

// A window handle as the peer's commands take it (hexadecimal).
std::string HexHandle(HWND hwnd);

}  // namespace nemar::testing
