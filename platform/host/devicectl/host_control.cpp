// Starting and stopping devicehost (see host_control.h).
#include "devicectl/host_control.h"

#include "host/host_connection.h"
#include "host/protocol.h"

#include <nemar/device_env.h>
#include <winerror.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn, so devicehost inherits devicectl's environment.
extern char** environ;

namespace nemar::host {

namespace {

// How long devicehost may take to listen, or to end: far beyond what it needs (a few ms).
constexpr auto kStartStopLimit = std::chrono::seconds(10);

}  // namespace

std::string SocketOf(const std::string& root) {
    return root + "/" + kHostSocketName;
}

// Connects instead of looking for the socket file, since a file left behind by a devicehost that
// died refuses the connection and so counts as not running.
bool HostRunning(const std::string& root) {
    std::string path = SocketOf(root);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its closing null must fit in sun_path, hence >= and the size() + 1 copied
    // below. A longer path is reported as not running.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

unsigned StartHost(const std::string& hostExe, const std::string& root, bool headless,
                   bool boot, bool foreground, std::string* message) {
    if (HostRunning(root)) {
        *message = "devicehost already runs for " + root;
        return ERROR_ALREADY_EXISTS;
    }
    std::vector<std::string> arguments = {hostExe, "--root", root};
    if (headless)
        arguments.push_back("--headless");
    if (boot)
        arguments.push_back("--boot");
    // execv replaces this process on success, so the lines after it run only on failure. No ready
    // pipe is needed, as nobody is left to wait.
    if (foreground) {
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(hostExe.c_str(), argv.data());
        *message = "cannot run " + hostExe + ": " + std::strerror(errno);
        return ERROR_FILE_NOT_FOUND;
    }

    // devicehost reports over this pipe that it listens. Close-on-exec keeps the original ends out
    // of the child, which gets only the copy made by the dup2 action below.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        *message = std::strerror(errno);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    // The child's copy of the write end, without close-on-exec, at a known number.
    constexpr int kReadyFd = 3;
    arguments.push_back("--ready-fd");
    arguments.push_back(std::to_string(kReadyFd));
    // Built only after the last push_back: these pointers go into the strings, and a growing
    // vector may move them.
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string logPath = root + "/run/devicehost.log";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Opening creates the log but not its folder; LayRoot makes "run". Appending keeps the output
    // of earlier starts.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The actions run in order, so stdout must already be the log when stderr is made a copy of
    // it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // outlives this shell
    pid_t pid = 0;
    int rc = posix_spawn(&pid, hostExe.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ready[1]);
    // posix_spawn returns its error number instead of setting errno, so the message is made from
    // rc.
    if (rc != 0) {
        ::close(ready[0]);
        *message = "cannot run " + hostExe + ": " + std::strerror(rc);
        return ERROR_FILE_NOT_FOUND;
    }
    pollfd wait{ready[0], POLLIN, 0};
    char byte = 0;
    // poll also wakes when the pipe's last write end closes. If devicehost ends before it reports,
    // read gives 0 and the start fails at once instead of after ten seconds. This needs the
    // parent's own write end closed, as done above.
    bool listening =
        ::poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(kStartStopLimit).count())) ==
            1 &&
        ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!listening) {
        *message = "devicehost did not start; see " + logPath;
        return ERROR_SERVICE_NOT_ACTIVE;
    }
    return 0;
}

unsigned StopHost(const std::string& root, std::string* message) {
    if (!HostRunning(root)) {
        *message = "no devicehost runs for " + root;
        return ERROR_SERVICE_NOT_ACTIVE;
    }
    // Call is given neither root nor socket, so the environment is set before it.
    SetDeviceEnvironment(root, SocketOf(root));
    EmptyReply reply{};
    DWORD error = Call<Request::StopHost>({0}, &reply);
    if (error != 0) {
        *message = "devicehost refused to stop (error " + std::to_string(error) + ")";
        return error;
    }
    // The limit counts from the accepted request, on a clock that changes to the system time do
    // not move.
    auto limit = std::chrono::steady_clock::now() + kStartStopLimit;
    // devicehost removes its socket as it ends; the caller's own connection closes with it.
    DropThreadConnection();
    // An accepted request does not yet mean that devicehost has ended, so the socket is tried
    // every 10 ms until nothing answers.
    while (HostRunning(root)) {
        if (std::chrono::steady_clock::now() > limit) {
            *message = "devicehost did not end in time";
            return ERROR_TIMEOUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

}  // namespace nemar::host
