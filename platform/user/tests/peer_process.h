// A window_peer program started by a test or a benchmark on the current device: commands go to
// its stdin, its reports come back line by line from its stdout.
#pragma once

#include <windows.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nemar::user::testing {

class PeerProcess {
public:
    // extraFd, when given, becomes the peer's descriptor 3 (the benchmarks' bare socket).
    PeerProcess(const std::string& className, const std::string& windowName, int extraFd = -1) {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        if (extraFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        char* argv[] = {const_cast<char*>(NEMAR_WINDOW_PEER), const_cast<char*>(className.c_str()),
                        const_cast<char*>(windowName.c_str()), nullptr};
        if (posix_spawn(&m_pid, NEMAR_WINDOW_PEER, &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_input = toChild[1];
        m_output = fromChild[0];
        std::string ready = ReadLine();
        if (ready.rfind("ready ", 0) == 0)
            m_hwnd = reinterpret_cast<HWND>(
                static_cast<std::uintptr_t>(std::stoul(ready.substr(6), nullptr, 16)));
    }
    ~PeerProcess() {
        if (m_input >= 0)
            ::close(m_input);
        // Input closed: the peer ends by itself; a stuck one is killed.
        if (m_pid > 0 && !WaitExit(5000)) {
            ::kill(m_pid, SIGKILL);
            int status;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }

    HWND hwnd() const { return m_hwnd; }
    pid_t pid() const { return m_pid; }

    // A write that fails shows as the missing answer.
    void Command(const std::string& line) {
        std::string text = line + "\n";
        [[maybe_unused]] ssize_t written = ::write(m_input, text.data(), text.size());
    }

    // The next report line ("" when the peer ended or said nothing for 10 s).
    std::string ReadLine() {
        std::string line;
        char c;
        while (true) {
            pollfd fd{m_output, POLLIN, 0};
            if (::poll(&fd, 1, 10000) <= 0)
                return line;
            if (::read(m_output, &c, 1) != 1)
                return line;
            if (c == '\n')
                return line;
            line += c;
        }
    }

    // Waits for the peer to end; true when it did within timeoutMs.
    bool WaitExit(int timeoutMs) {
        if (m_pid <= 0)
            return true;  // ended and reaped already
        int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
        if (pidfd < 0)
            return false;
        pollfd fd{pidfd, POLLIN, 0};
        bool ended = ::poll(&fd, 1, timeoutMs) == 1;
        ::close(pidfd);
        if (!ended)
            return false;
        int status;
        ::waitpid(m_pid, &status, 0);
        m_exitStatus = status;
        m_pid = -1;
        return true;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_exitStatus = 0;
    HWND m_hwnd = nullptr;
};

inline std::string HexHandle(HWND hwnd) {
    char text[32];
    std::snprintf(text, sizeof text, "%lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hwnd)));
    return text;
}

}  // namespace nemar::user::testing
