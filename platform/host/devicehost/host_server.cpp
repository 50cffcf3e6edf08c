// devicehost's event loop: the listening socket, the connections, the processes' pidfds and
// the wait time-outs (see host_server.h).
#include "devicehost/host_server.h"

#include "devicehost/handlers.h"
#include "devicehost/program_launch.h"
#include "host/activation_rule.h"

#include <nemar/driver_contract.h>
#include <nemar/utf.h>

#include <nemar/trace.h>
#include <synchapi.h>
#include <winerror.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A single thread waits in epoll, and Run looks up a handler by descriptor for each event. A
// client's bytes go through ReadSession and ProcessInput to ProcessMessage, which hands them to
// Dispatch. Replies are appended to the session's output and sent at the end of the pass by
// UpdateOutputInterest, or when the socket becomes writable. Handlers remember session ids and
// pids, not pointers, because an earlier event may have ended what they refer to. Listen must
// succeed before Run, since it creates the epoll and stop descriptors.
NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

namespace {

// Replies devicehost holds for one connection before it gives up on the client: far more than
// any client that reads its replies leaves waiting.
constexpr std::size_t kMaxQueuedReplyBytes = 8u << 20;

bool FillAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The path needs room for its terminating zero: where sun_path holds 108 bytes, 107 characters
    // fit and 108 are refused.
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True when a devicehost answers on the socket (as opposed to a file left by one that died).
bool SomeoneListens(const sockaddr_un& address) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The kernel can complete the connection before the other side accepts it, so a devicehost
    // busy with a request still counts as listening. A refused connection or a missing file gives
    // false.
    bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

}  // namespace

// Only queues the reply, so replies leave in the order they were made. The header counts the
// record and the trailing bytes together: an 8-byte record with 20 trailing bytes announces 28. A
// null record goes with recordBytes 0.
void SendReply(Session& session, DWORD error, const void* record, std::size_t recordBytes,
               std::span<const std::byte> trailing) {
    MessageHeader header{static_cast<std::uint32_t>(recordBytes + trailing.size()), error};
    const auto* h = reinterpret_cast<const std::byte*>(&header);
    const auto* r = static_cast<const std::byte*>(record);
    session.output.insert(session.output.end(), h, h + sizeof header);
    session.output.insert(session.output.end(), r, r + recordBytes);
    session.output.insert(session.output.end(), trailing.begin(), trailing.end());
}

HostServer::HostServer(std::string root)
    : m_root(std::move(root)),
      m_socketPath(m_root + "/" + kHostSocketName),
      m_objects([this](std::uint64_t connection, std::uint32_t result) {
          // The wait may finish after its connection closed; its result is then dropped. Ids are
          // never reused, so the answer cannot reach a newer client.
          auto it = m_sessions.find(connection);
          if (it != m_sessions.end())
              Reply<Request::Wait>(*it->second, WaitReply{result});
      }),
      m_device(m_root),
      m_power(m_objects, m_device.State()),
      m_backlight(m_device.State()),
      m_switch(m_processes, m_power, m_backlight, m_device.State(), [this](std::uint64_t id) {
          // A suspend's caller gets its answer when the device wakes, if it is still there.
          if (auto it = m_sessions.find(id); it != m_sessions.end())
              Reply<Request::PowerOff>(*it->second, EmptyReply{});
      }),
      m_alarms(m_root) {
    // The hold switch locks the touch screen, and a dark panel shows nothing to tap: such a
    // touch reaches no program. (A touch on a panel the backlight's time-out darkened still
    // counts as input, which lights it again: UserInput.)
    m_panel.SetTouchAccepted([this] { return !InputLocked() && m_device.State().backlightOn; });
    // Both services get the same time, so one signalled event counts from the same moment for
    // each.
    m_objects.SetEventObserver([this](HostObject& event) {
        auto now = PowerManager::Clock::now();
        m_power.EventSignalled(event, now);
        m_backlight.EventSignalled(event, now);
    });
}

// Launches the program, enters it in the process table and watches for its end. *entry is written
// only on success, so a caller must check the result before using it.
DWORD HostServer::StartProgram(std::u16string_view devicePath, std::u16string_view commandLine,
                               std::uint32_t parentPid, ProcessEntry** entry) {
    Launch launch{m_root, m_socketPath, devicePath, commandLine};
    pid_t pid = 0;
    std::u16string storedPath;
    DWORD error = LaunchProgram(launch, &pid, &storedPath);
    NEMAR_TRACE("%s -> pid %d, error %u", Utf16ToUtf8(devicePath).c_str(), static_cast<int>(pid),
                static_cast<unsigned>(error));
    if (error != 0)
        return error;
    ProcessEntry* added = m_processes.Add(static_cast<std::uint32_t>(pid), storedPath, true, true);
    if (!added)
        return ERROR_NOT_ENOUGH_MEMORY;
    added->parentPid = parentPid;
    // A pidfd stays readable once its process has ended, so a program that ends before this watch
    // is added is still noticed by the loop.
    WatchProcess(*added);
    if (entry)
        *entry = added;
    return 0;
}

void HostServer::SetBootProgram(std::u16string devicePath) {
    m_bootProgram = std::move(devicePath);
    // The handler has nowhere to return an error to; Boot has already logged it.
    m_switch.SetBootHandler([this] { Boot(); });
}

// Having no boot program is a success, not an error. The program starts with parent pid 0, as no
// process asked for it.
DWORD HostServer::Boot() {
    if (m_bootProgram.empty())
        return 0;
    DWORD error = StartProgram(m_bootProgram, u"", 0);
    if (error != 0)
        NEMAR_ERR("boot program %s does not start (error %u)",
                  Utf16ToUtf8(m_bootProgram).c_str(), static_cast<unsigned>(error));
    return error;
}

void HostServer::UserInput() {
    CountInput(true);
}

void HostServer::KeyInput() {
    CountInput(false);
}

// Both kinds of input count as activity for the power manager; they differ only in what they do to
// the backlight. While the hold switch is on, neither timer is touched.
void HostServer::CountInput(bool lightsBacklight) {
    if (InputLocked())
        return;
    auto now = PowerManager::Clock::now();
    m_power.UserActivity(now);
    if (lightsBacklight)
        m_backlight.Activity(now);
    else
        m_backlight.RestartTimeout(now);
}

// Read from the device state at each call, so a change of the switch takes effect with the next
// input.
bool HostServer::InputLocked() {
    return (m_device.State().keyStatus & KEYSTATUS_HOLD) != 0;
}

// After Run the session map is empty and m_listenFd is -1, so nothing is closed twice. This covers
// a server that listened but never ran, or whose Listen failed halfway.
HostServer::~HostServer() {
    for (auto& [id, session] : m_sessions)
        ::close(session->fd);
    for (int fd : {m_listenFd, m_epollFd, m_stopFd}) {
        if (fd >= 0)
            ::close(fd);
    }
}

std::uint32_t HostServer::Pid() const {
    return static_cast<std::uint32_t>(::getpid());
}

DWORD HostServer::Listen() {
    sockaddr_un address;
    if (!FillAddress(m_socketPath, &address)) {
        NEMAR_ERR("socket path too long for the host: %s", m_socketPath.c_str());
        return ERROR_FILENAME_EXCED_RANGE;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_socketPath).parent_path(), ec);
    // This test must come before the unlink, which would otherwise take the socket path away from
    // a running devicehost. The unlink in turn must precede bind, which fails on a path that
    // already exists.
    if (SomeoneListens(address))
        return ERROR_ALREADY_EXISTS;
    ::unlink(m_socketPath.c_str());  // left by a devicehost that did not end cleanly
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    m_epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // One test covers all the steps. Descriptors opened before the failing one stay in their
    // members for the destructor to close.
    if (m_listenFd < 0 || m_epollFd < 0 || m_stopFd < 0 ||
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 64) != 0) {
        NEMAR_ERR("cannot listen on %s: %s", m_socketPath.c_str(), std::strerror(errno));
        return ERROR_CANNOT_MAKE;
    }
    AddWatch(m_listenFd, EPOLLIN, [this](std::uint32_t) { Accept(); });
    // Run recognises this descriptor before it looks up handlers, so the handler is empty; the
    // watch is there to make epoll_wait return.
    AddWatch(m_stopFd, EPOLLIN, [](std::uint32_t) {});
    return 0;
}

// A write to an eventfd is allowed in a signal handler and wakes a blocked epoll_wait. Nothing
// reads the counter back, so a stop requested between Listen and Run still ends the loop in its
// first pass. Before Listen there is no descriptor and the call does nothing.
void HostServer::RequestStop() {
    std::uint64_t one = 1;
    if (m_stopFd >= 0)
        (void)!::write(m_stopFd, &one, sizeof one);
}

void HostServer::AddWatch(int fd, std::uint32_t events,
                          std::function<void(std::uint32_t)> onEvent) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    if (::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
        NEMAR_ERR("epoll_ctl: %s", std::strerror(errno));
        return;
    }
    // Stored only once epoll has accepted the descriptor, so a failed registration leaves no
    // handler behind.
    m_watches[fd] = Watch{std::move(onEvent)};
}

// Call this before closing the descriptor: the kernel may give the same number to the next
// connection, which would then inherit the old handler or output flag.
void HostServer::RemoveWatch(int fd) {
    ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    m_watches.erase(fd);
    m_wantsOutput.erase(fd);
}

void HostServer::WatchProcess(const ProcessEntry& entry) {
    // The pid is captured instead of the entry, which may be gone from the table when the event
    // arrives.
    std::uint32_t pid = entry.pid;
    AddWatch(entry.pidfd, EPOLLIN, [this, pid](std::uint32_t) { OnProcessEnded(pid); });
}

void HostServer::Run() {
    // The services are set up before the first wait because NextTimeoutMs asks them for their
    // deadlines.
    m_power.Start(PowerManager::Clock::now());
    m_backlight.Reload(PowerManager::Clock::now());
    m_alarms.Load();
    epoll_event events[32];
    for (;;) {
        int n = ::epoll_wait(m_epollFd, events, 32, NextTimeoutMs());
        // An interrupted wait is no failure: n is -1, the event loop below is skipped, and the
        // timers still get their turn.
        if (n < 0 && errno != EINTR) {
            NEMAR_ERR("epoll_wait: %s", std::strerror(errno));
            break;
        }
        bool stop = false;
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == m_stopFd) {
                // The rest of the batch is still handled, and the pass finishes with its timers
                // and replies before the loop ends.
                stop = true;
                continue;
            }
            auto it = m_watches.find(fd);
            if (it == m_watches.end())
                continue;  // closed by an earlier event of this batch
            auto onEvent = it->second.onEvent;  // the call may remove the watch
            onEvent(events[i].events);
        }
        // Taken after the handlers, which may have used up time, so that deadlines passed
        // meanwhile are served in this pass.
        auto now = ObjectTable::Clock::now();
        m_objects.ExpireWaits(now);
        m_power.Tick(now);
        m_backlight.Tick(now);
        for (const UserNotification& due : m_alarms.TakeDue())
            FireNotification(*this, due);
        // Comes after the handlers and the timers because both can queue replies, and before the
        // stop test so that those replies get one attempt at being sent.
        UpdateOutputInterest();
        if (stop)
            break;
    }
    // Stop accepting before anything else: a client that connects now would sit in the listen
    // queue waiting for a Hello reply that never comes; with the socket closed it is refused.
    RemoveWatch(m_listenFd);
    ::close(m_listenFd);
    // Keeps the destructor from closing a number that may by then belong to another descriptor.
    m_listenFd = -1;
    ::unlink(m_socketPath.c_str());
    // The device ends with its host: programs devicehost started would find no one to talk to.
    EndPrograms();
    // CloseSession erases the entry from the map, so the loop takes the first one afresh each time
    // instead of iterating.
    while (!m_sessions.empty())
        CloseSession(m_sessions.begin()->first);
}

// Gives the time to the earliest deadline of the waits and the services, in the form epoll_wait
// expects: -1 to sleep until an event, 0 when a deadline has already passed.
int HostServer::NextTimeoutMs() const {
    auto deadline = m_objects.NextDeadline();
    for (auto service :
         {m_power.NextDeadline(), m_backlight.NextDeadline(), m_alarms.NextDeadline()}) {
        if (service && (!deadline || *service < *deadline))
            deadline = service;
    }
    if (!deadline)
        return -1;
    auto left = *deadline - ObjectTable::Clock::now();
    if (left <= ObjectTable::Clock::duration::zero())
        return 0;
    // Rounded up: waking before the deadline would only loop once more.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // With 1.2 ms left the result is 2, and with 90 seconds left it is 60000. The cap keeps the
    // value within an int; waking early just computes the remaining time again.
    return ms > 60'000 ? 60'000 : static_cast<int>(ms);
}

void HostServer::Accept() {
    // Takes every connection waiting in the queue. The listening socket does not block, so accept4
    // fails when the queue is empty and that ends the loop.
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ucred credentials{};
        socklen_t length = sizeof credentials;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
            ::close(fd);
            continue;
        }
        auto session = std::make_unique<Session>();
        session->id = m_nextSessionId++;
        session->fd = fd;
        // The pid comes from the kernel, not from anything the client says about itself.
        session->pid = static_cast<std::uint32_t>(credentials.pid);
        std::uint64_t id = session->id;
        m_sessions.emplace(id, std::move(session));
        AddWatch(fd, EPOLLIN | EPOLLRDHUP,
                 [this, id](std::uint32_t events) { OnSessionEvent(id, events); });
    }
}

void HostServer::OnSessionEvent(std::uint64_t id, std::uint32_t events) {
    auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return;
    Session& session = *it->second;
    // Flushing comes first because it leaves the session in place, while ReadSession may close it
    // and make the reference invalid.
    if (events & EPOLLOUT)
        FlushSession(session);
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))
        ReadSession(session);
}

void HostServer::ReadSession(Session& session) {
    std::byte buffer[16384];
    bool ended = false;
    for (;;) {
        // Reads until the socket is drained, so a message larger than the buffer is gathered over
        // several rounds. A result of 0 means the client closed its end.
        ssize_t n = ::read(session.fd, buffer, sizeof buffer);
        if (n > 0) {
            session.input.insert(session.input.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // End of stream or an error: the thread or its process ended.
        ended = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        break;
    }
    // What a process sent just before it ended (its exit code, its last debug line) still
    // counts.
    std::uint64_t id = session.id;
    // This may close and free the session, so the code after it uses the saved id. CloseSession
    // ignores an id that is already gone.
    ProcessInput(session);
    if (ended)
        CloseSession(id);
}

// Takes whole messages from the front of the input and keeps an incomplete one for the next read.
// The bytes are erased once at the end, because body points into the buffer while the handler
// runs.
void HostServer::ProcessInput(Session& session) {
    std::size_t offset = 0;
    while (!session.closing && session.input.size() - offset >= sizeof(MessageHeader)) {
        MessageHeader header;
        std::memcpy(&header, session.input.data() + offset, sizeof header);
        // Checked before waiting for the body, so an oversized length is refused without
        // collecting that many bytes.
        if (header.bodyBytes > kMaxBodyBytes) {
            NEMAR_WARN("process %u sent a %u-byte message; closing", session.pid,
                       header.bodyBytes);
            CloseSession(session.id);
            return;
        }
        if (session.input.size() - offset - sizeof header < header.bodyBytes)
            break;
        std::span<const std::byte> body(session.input.data() + offset + sizeof header,
                                        header.bodyBytes);
        offset += sizeof header + header.bodyBytes;
        if (!ProcessMessage(session, header.code, body)) {
            // The session is destroyed here, so the function must return without reaching the
            // erase below.
            CloseSession(session.id);
            return;
        }
    }
    session.input.erase(session.input.begin(),
                        session.input.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool HostServer::ProcessMessage(Session& session, std::uint32_t code,
                                std::span<const std::byte> body) {
    NEMAR_TRACE("process %u: %s (%zu bytes)", session.pid, RequestName(code), body.size());
    // Hello must come first, and this test precedes the range check: an unknown code closes a
    // connection that has not greeted, but gets an error reply on one that has.
    if (!session.greeted && code != static_cast<std::uint32_t>(Request::Hello)) {
        NEMAR_WARN("process %u spoke before Hello; closing", session.pid);
        return false;
    }
    if (code >= static_cast<std::uint32_t>(Request::Count)) {
        SendReply(session, ERROR_INVALID_FUNCTION, nullptr, 0, {});
        return true;
    }
    return Dispatch(*this, session, code, body);
}

void HostServer::FlushSession(Session& session) {
    std::size_t sent = 0;
    while (sent < session.output.size()) {
        // MSG_NOSIGNAL makes a vanished client an ordinary error; without it the write would raise
        // SIGPIPE, which by default ends the process.
        ssize_t n = ::send(session.fd, session.output.data() + sent, session.output.size() - sent,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        session.output.clear();  // the peer is gone; its end of stream closes the session
        return;
    }
    // When the socket is full, the unsent tail stays for the next attempt. If 300 of 1000 bytes
    // went out, 700 remain, starting with the next byte due.
    session.output.erase(session.output.begin(),
                         session.output.begin() + static_cast<std::ptrdiff_t>(sent));
}

void HostServer::UpdateOutputInterest() {
    // Closing is put off until after the loop, since CloseSession erases from the map being
    // iterated.
    std::vector<std::uint64_t> toClose;
    for (auto& [id, session] : m_sessions) {
        if (!session->output.empty())
            FlushSession(*session);
        // A client that sends and never reads would grow its queue without bound.
        if (session->output.size() > kMaxQueuedReplyBytes) {
            NEMAR_WARN("process %u does not read its replies; closing", session->pid);
            toClose.push_back(id);
            continue;
        }
        // EPOLLOUT is requested only while output is waiting: an idle socket is nearly always
        // writable, and epoll_wait would return at once every time.
        bool wants = !session->output.empty();
        bool registered = m_wantsOutput.count(session->fd) != 0;
        if (wants != registered) {
            epoll_event event{};
            event.events = EPOLLIN | EPOLLRDHUP | (wants ? EPOLLOUT : 0u);
            event.data.fd = session->fd;
            ::epoll_ctl(m_epollFd, EPOLL_CTL_MOD, session->fd, &event);
            if (wants)
                m_wantsOutput[session->fd] = true;
            else
                m_wantsOutput.erase(session->fd);
        }
        // A session marked as closing lives on until its last replies have been sent.
        if (session->closing && session->output.empty())
            toClose.push_back(id);
    }
    for (std::uint64_t id : toClose)
        CloseSession(id);
}

void HostServer::CloseSession(std::uint64_t id) {
    auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return;
    // The session leaves the map before the object table hears of the closing, so a wait result
    // reported from then on finds no session. The local pointer keeps the descriptor at hand until
    // it is closed.
    std::unique_ptr<Session> session = std::move(it->second);
    m_sessions.erase(it);
    RemoveWatch(session->fd);
    ::close(session->fd);
    m_objects.ConnectionClosed(id);
}

void HostServer::OnProcessEnded(std::uint32_t pid) {
    ProcessEntry* entry = m_processes.Find(pid);
    if (!entry)
        return;
    // Done while the entry still supplies the descriptor. After End the entry is not used again;
    // the other tables are told by pid.
    RemoveWatch(entry->pidfd);
    auto object = m_processes.End(pid);
    NEMAR_TRACE("process %u ended with %#x", pid, object ? object->exitCode : 0u);
    m_objects.ProcessEnded(pid);
    m_objects.StateChanged();
    m_log.ProcessEnded(pid);
    m_device.ProcessEnded(pid);
    m_power.ProcessEnded(pid);
    m_panel.ProcessEnded(pid);  // its video layers and mapped regions
    EndProcessWindows(pid);
}

void HostServer::EndProcessWindows(std::uint32_t pid) {
    // A program that ends without destroying its windows (killed, or ended from elsewhere)
    // gives up the activation as one that destroys them would: to the window below.
    std::uint32_t active = m_windows.InputWindow(InputWindowKind::Active, false, 0);
    const HostWindow* activeWindow = m_windows.Get(active);
    // Ownership and the owner window are noted before ProcessEnded changes the table, because the
    // choice of the next window depends on them.
    bool hadActive = activeWindow && activeWindow->processId == pid;
    std::uint32_t owner = hadActive ? activeWindow->owner : 0;
    m_windows.ProcessEnded(pid);
    // Nothing is sent if the ended program was not active, or if some window is active after the
    // removal.
    if (!hadActive || m_windows.InputWindow(InputWindowKind::Active, false, 0))
        return;
    if (std::uint32_t next = m_windows.NextToActivate(owner))
        m_panel.NotifyWindow(next, kTakeActivationMessage, 0);
}

void HostServer::OutputsChanged() {
    const HardwareState& state = m_device.State();
    m_panel.Route(LayoutOutputs(state));
    m_panel.ShowDssChannel(state.dss, HdmiInterlaced(state));
}

bool HostServer::OpenPanelWindow() {
    if (!m_panel.OpenWindow())
        return false;
    AddWatch(m_panel.WindowEventFd(), EPOLLIN, [this](std::uint32_t) {
        // StopDevice only signals the loop, so this handler can return normally and Run does the
        // cleaning up.
        if (!m_panel.PumpWindowEvents())
            StopDevice();
        else
            UserInput();  // a touch or a key on the panel's window
    });
    return true;
}

void HostServer::StopDevice() {
    RequestStop();
}

void HostServer::EndPrograms() {
    // Signals only the entries marked as children and leaves the table unchanged. The loop has
    // ended by now, so their exits are not processed.
    for (const auto& [pid, entry] : m_processes.All()) {
        if (!entry.child)
            continue;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // A program paused by a suspend would keep the end pending (and its inherited
        // descriptors open) for ever: it must run to see it.
        ::kill(static_cast<pid_t>(pid), SIGCONT);
    }
}

}  // namespace nemar::host
