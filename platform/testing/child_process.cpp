// Host programs started from argument vectors (see child_process.h), over posix_spawn.
#include <nemar/testing/child_process.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// Starts programs with posix_spawnp and talks to them over pipes. RunProgram is the one-shot form:
// it collects stdout and stderr together until the output ends, then reaps the child. ChildProcess
// keeps a child running, with its stdin and stdout open for an exchange line by line, and makes
// sure it is gone when the object is destroyed. The pipes are opened with O_CLOEXEC, so a child
// gets only the ends that dup2 places on its standard descriptors.
extern char** environ;

namespace nemar::testing {
namespace {

// How long the destructor gives a child whose stdin closed to end by itself.
constexpr int kEndAfterInputClosedMs = 5'000;

// This process's variables with `extra` ("NAME=value") set on top, as spawn wants them.
class SpawnEnvironment {
public:
    // Inherited variables that extra names are left out, so each override appears in place of the
    // old value. Pointers are taken only once m_entries is complete, because a growing vector
    // moves its strings and would leave earlier pointers dangling.
    explicit SpawnEnvironment(const std::vector<std::string>& extra) {
        for (char** entry = environ; *entry; ++entry) {
            std::string_view text(*entry);
            if (!Overridden(extra, text.substr(0, text.find('='))))
                m_entries.emplace_back(text);
        }
        m_entries.insert(m_entries.end(), extra.begin(), extra.end());
        for (std::string& entry : m_entries)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    char** Get() { return m_pointers.data(); }

private:
    // Compares whole names up to the '=', so "PATH=x" overrides PATH but not PATHEXT.
    static bool Overridden(const std::vector<std::string>& extra, std::string_view name) {
        for (const std::string& entry : extra)
            if (std::string_view(entry).substr(0, entry.find('=')) == name)
                return true;
        return false;
    }

    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

// The pointers lead into argv's own strings, so argv must outlive them and stay unchanged. The
// null at the end marks the end of the list for spawn.
std::vector<char*> ArgumentPointers(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program with the file actions given; the pid, or -1.
pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& environment,
            const posix_spawn_file_actions_t& actions) {
    if (argv.empty())
        return -1;
    SpawnEnvironment spawnEnvironment(environment);
    std::vector<char*> arguments = ArgumentPointers(argv);
    pid_t pid = -1;
    if (posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(),
                     spawnEnvironment.Get()) != 0)
        return -1;
    return pid;
}

// A child ended by a signal has no exit code and counts as -1.
int ExitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment) {
    ProgramResult result;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t pid = Spawn(argv, environment, actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    // The parent's write end is closed by now; while it stayed open, the read loop below would
    // never see the end of the output.
    if (pid < 0) {
        ::close(output[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        // Output is drained before the wait, since a child blocked on a full pipe would never
        // exit. Only an interrupted read is tried again.
        ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = ExitCodeOf(status);
    return result;
}

// Tries each folder of PATH in turn: "/usr/bin:/bin" gives "/usr/bin/name", then "/bin/name". The
// last folder has no colon, so substr takes all that is left and the loop ends. An unset PATH
// finds nothing.
bool OnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        std::size_t colon = folders.find(':');
        std::string candidate = std::string(folders.substr(0, colon)) + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return false;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // The extra descriptor always arrives as 3 in the child, whatever its number is here.
    if (options.extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.extraFd, 3);
    m_pid = Spawn(argv, options.environment, actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_input = toChild[1];
    m_output = fromChild[0];
}

// Closing stdin lets a child that reads to the end of its input leave by itself. Kill follows only
// when the wait doesn't confirm an exit, and the output pipe stays open until then.
ChildProcess::~ChildProcess() {
    CloseInput();
    if (!WaitExit(kEndAfterInputClosedMs))
        Kill();
    if (m_output >= 0)
        ::close(m_output);
}

// A pipe may take only part of the text, so the rest is sent until nothing is left.
bool ChildProcess::Write(std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(m_input, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void ChildProcess::CloseInput() {
    if (m_input >= 0)
        ::close(m_input);
    // Makes a second call harmless, such as the destructor's after an explicit close.
    m_input = -1;
}

// Bytes past the newline stay in m_pending for the next call: after "ab\ncd" arrives, this returns
// "ab" and keeps "cd". At a timeout or the end of the output, the unfinished rest is returned and
// cleared, so an empty string can mean a blank line or nothing at all.
std::string ChildProcess::ReadLine(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (std::size_t newline = m_pending.find('\n'); newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        // Worked out again on each round, so that output trickling in can't stretch the total
        // wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{m_output, POLLIN, 0};
        if (m_output < 0 || left.count() < 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[512];
        ssize_t got = ::read(m_output, buffer, sizeof buffer);
        if (got <= 0)
            break;
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
    return std::exchange(m_pending, {});
}

bool ChildProcess::WaitExit(int timeoutMs) {
    if (m_pid <= 0)
        return true;
    // A pidfd becomes readable when the process ends, which gives a wait with a time limit that
    // waitpid lacks.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    if (pidfd < 0)
        return false;
    pollfd fd{pidfd, POLLIN, 0};
    bool ended = ::poll(&fd, 1, timeoutMs) == 1;
    ::close(pidfd);
    if (!ended)
        return false;
    ::waitpid(m_pid, nullptr, 0);
    // The pid is reaped and may be reused by the system, so it must not be signalled or waited for
    // again.
    m_pid = -1;
    return true;
}

// SIGKILL can't be caught, so the waitpid after it needs no time limit.
void ChildProcess::Kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace nemar::testing
