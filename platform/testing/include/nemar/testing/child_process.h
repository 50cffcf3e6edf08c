// Host programs a test or benchmark runs (folder: platform/testing): each started from an
// argument vector with no shell in between, with variables added to this process's environment.
// RunProgram waits for the end and keeps the output; ChildProcess runs beside the test, which
// writes to its stdin and reads its stdout line by line.
#pragma once

#include <nemar/testing/eventually.h>

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace nemar::testing {

// What a finished program left.
struct ProgramResult {
    int exitCode = -1;   // -1 when it could not start or did not end by exit
    std::string output;  // stdout and stderr, interleaved as written
};

// Runs argv[0] (a path, or a name found on PATH) with the rest as its arguments, with
// `environment` ("NAME=value" entries) set on top of this process's variables, and waits for
// its end. Its stdin is /dev/null.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment = {});

// True when PATH holds an executable of this name (xvfb-run, ffmpeg).
bool OnPath(std::string_view name);

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment;  // "NAME=value", on top of this process's
        int extraFd = -1;  // when given, the child's descriptor 3 (a socket for a benchmark)
    };

    // Starts argv[0] (a path, or a name found on PATH) with the rest as its arguments; its
    // stdin and stdout are pipes of this process, its stderr is this process's.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    // Closes the child's stdin (a well-behaved child ends then); one still running 5 s later
    // is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's process id; -1 when it did not start or has been reaped.
    pid_t Pid() const { return m_pid; }

    // Writes to the child's stdin; false when the child no longer reads it.
    bool Write(std::string_view text);
    void CloseInput();
    // The next line of the child's stdout without its newline; what there is of it ("" for
    // nothing) when the child ends or nothing comes for timeoutMs.
    std::string ReadLine(int timeoutMs = static_cast<int>(kLongWaitMs));

    // Waits for the child to end and reaps it; true when it ended within timeoutMs (or was
    // reaped before).
    bool WaitExit(int timeoutMs);
    // Ends the child at once (SIGKILL) and reaps it.
    void Kill();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;  // read from stdout, not yet returned
};

}  // namespace nemar::testing
