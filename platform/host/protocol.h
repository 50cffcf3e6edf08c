// devicehost's protocol: every request a process can send to devicehost, written once.
//
// Each request is one entry of NEMAR_HOST_REQUESTS: its name, its request record and its reply
// record. From the list come the Request enum, RequestName() for traces, devicehost's dispatch
// table (one Handle<Name> per entry, in platform/host/devicehost/; a missing one fails the
// link), the client's typed Call<Request::Name>() and the round-trip test over every entry. A
// new area adds its entries here and its handlers in its own file under devicehost/.
//
// On the socket, each message is a MessageHeader followed by `bodyBytes` bytes: the request
// record, then the request's trailing data (UTF-16 names, id lists). A reply has the same
// header, with `code` holding 0 or the Windows error of the request, and a body of the reply
// record (all zero on error) followed by its trailing data. Records are fixed-size and
// little-endian as the host is; nothing pointer-sized crosses. A request whose reply record is
// NoReply gets no reply at all (one-way notices).
//
// A connection belongs to one thread of one process (the client opens one per thread), and its
// requests are answered in order. A handler may hold its reply back (a wait that is not yet
// satisfied) and send it later; the next request on that connection is still read, which is
// how CancelWait reaches a pending wait.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nemar::host {

// Bump on any change to the list or a record below.
inline constexpr std::uint32_t kHostProtocolVersion = 3;

// Largest body devicehost accepts; a larger header means a broken or hostile peer, and the
// connection is closed.
inline constexpr std::uint32_t kMaxBodyBytes = 1u << 20;

// The socket of a root's devicehost, relative to the root.
inline constexpr const char* kHostSocketName = "run/devicehost.sock";

// The environment variable that carries a program's command line, exactly as CreateProcess
// gave it, from devicehost to the platform's main() (which falls back to argv when the program
// is run by hand).
inline constexpr const char* kCommandLineVariable = "NEMAR_COMMAND_LINE";

struct MessageHeader {
    std::uint32_t bodyBytes;  // @0: bytes after this header
    std::uint32_t code;       // @4: request: its Request value; reply: 0 or a Windows error
};
static_assert(sizeof(MessageHeader) == 8);

// ---- records -------------------------------------------------------------------------------

struct NoReply {};  // one-way notice: devicehost sends nothing back
struct EmptyReply {
    std::uint32_t unused = 0;
};
static_assert(sizeof(EmptyReply) == 4);

// First message of every connection. Trailing: the process's program path (UTF-16), shown by
// toolhelp when devicehost did not start the process itself.
enum class HelloFlags : std::uint32_t {
    None = 0,
    Program = 1,  // a program of the device (listed by toolhelp), not a host tool or a test
};
struct HelloRequest {
    std::uint32_t version;  // @0: kHostProtocolVersion
    std::uint32_t flags;    // @4: HelloFlags
    std::uint32_t pathChars;  // @8: UTF-16 units of the trailing program path
};
static_assert(sizeof(HelloRequest) == 12);
struct HelloReply {
    std::uint32_t hostPid;     // @0: devicehost's process id
    std::uint32_t processId;   // @4: the caller's process id as devicehost sees it
};
static_assert(sizeof(HelloReply) == 8);

// Named events, mutexes and semaphores. Trailing: the name (UTF-16, nameChars units).
struct CreateNamedObjectRequest {
    std::uint32_t kind;          // @0: host::NamedKind
    std::uint32_t openOnly;      // @4: 1: fail with ERROR_FILE_NOT_FOUND when absent
    std::uint32_t manualReset;   // @8: events
    std::uint32_t initialState;  // @12: events: signalled; mutexes: owned by the caller
    std::int32_t initialCount;   // @16: semaphores
    std::int32_t maximumCount;   // @20: semaphores
    std::uint32_t nameChars;     // @24
};
static_assert(sizeof(CreateNamedObjectRequest) == 28);
struct ObjectReply {
    std::uint32_t id;       // @0: the new reference
    std::uint32_t existed;  // @4: 1 when the name was in use
};
static_assert(sizeof(ObjectReply) == 8);

struct ObjectRequest {
    std::uint32_t id;  // @0: a reference returned earlier to this process
};
static_assert(sizeof(ObjectRequest) == 4);

struct SignalEventRequest {
    std::uint32_t id;  // @0
    std::uint32_t op;  // @4: host::EventOp
};
static_assert(sizeof(SignalEventRequest) == 8);

struct ReleaseSemaphoreRequest {
    std::uint32_t id;     // @0
    std::int32_t count;   // @4: > 0
};
static_assert(sizeof(ReleaseSemaphoreRequest) == 8);
struct ReleaseSemaphoreReply {
    std::int32_t previous;  // @0
};
static_assert(sizeof(ReleaseSemaphoreReply) == 4);

// Trailing: `count` ids (uint32 each). The reply comes when the wait ends: satisfied, timed
// out, or cancelled by CancelWait (then WAIT_TIMEOUT).
struct WaitRequest {
    std::uint32_t count;      // @0: 1..64
    std::uint32_t waitAll;    // @4
    std::uint32_t timeoutMs;  // @8: INFINITE (0xFFFFFFFF) for none
};
static_assert(sizeof(WaitRequest) == 12);
struct WaitReply {
    std::uint32_t result;  // @0: WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i or WAIT_TIMEOUT
};
static_assert(sizeof(WaitReply) == 4);

struct CancelWaitRequest {
    std::uint32_t unused;  // @0
};
static_assert(sizeof(CancelWaitRequest) == 4);

// Processes. CreateProcess's trailing data: the program's device path (pathChars UTF-16
// units), then its command line (commandLineChars units), without the program name.
struct CreateProcessRequest {
    std::uint32_t pathChars;         // @0
    std::uint32_t commandLineChars;  // @4
};
static_assert(sizeof(CreateProcessRequest) == 8);
struct ProcessReply {
    std::uint32_t id;   // @0: a reference to the process's object
    std::uint32_t pid;  // @4
};
static_assert(sizeof(ProcessReply) == 8);

struct OpenProcessRequest {
    std::uint32_t pid;  // @0
};
static_assert(sizeof(OpenProcessRequest) == 4);

struct TerminateProcessRequest {
    std::uint32_t id;        // @0
    std::uint32_t exitCode;  // @4
};
static_assert(sizeof(TerminateProcessRequest) == 8);

struct ExitCodeReply {
    std::uint32_t exitCode;  // @0: STILL_ACTIVE (259) while the process runs
};
static_assert(sizeof(ExitCodeReply) == 4);

// Sent by a process just before it ends: the full 32-bit code its waiters get (the host's own
// exit status keeps only 8 bits).
struct ReportExitRequest {
    std::uint32_t exitCode;  // @0
};
static_assert(sizeof(ReportExitRequest) == 4);

// The reply's trailing data: `count` ProcessRecords, in process id order.
struct ListProcessesRequest {
    std::uint32_t unused;  // @0
};
static_assert(sizeof(ListProcessesRequest) == 4);
struct ListProcessesReply {
    std::uint32_t count;  // @0
};
static_assert(sizeof(ListProcessesReply) == 4);
struct ProcessRecord {
    std::uint32_t pid;        // @0
    std::uint32_t parentPid;  // @4: 0 when devicehost did not start it
    char16_t exeName[260];    // @8: bare program name ("hubcore.exe"), NUL-terminated
};
static_assert(sizeof(ProcessRecord) == 528);

// A program's debug text (OutputDebugString, NKDbgPrintfW): trailing UTF-8, textBytes bytes.
struct DebugOutputRequest {
    std::uint32_t textBytes;  // @0
};
static_assert(sizeof(DebugOutputRequest) == 4);

// The last debug lines devicehost keeps, of one process or (pid 0) of all, oldest first, as
// UTF-8 trailing data: one "<name>[<pid>]: <line>\n" per line.
struct ReadLogRequest {
    std::uint32_t pid;  // @0
};
static_assert(sizeof(ReadLogRequest) == 4);

// Ends the device: devicehost ends the programs it started, then itself.
struct StopHostRequest {
    std::uint32_t unused;  // @0
};
static_assert(sizeof(StopHostRequest) == 4);

// Stream drivers played by devicehost ("BTN1:", and the kernel's "HAL" and "PM"). DriverOpen's
// trailing data: the device name (UTF-16, upper case). The reply names the open; it stays
// valid until DriverClose or the end of the process that opened it.
struct DriverOpenRequest {
    std::uint32_t access;       // @0: CreateFile's access
    std::uint32_t disposition;  // @4: CreateFile's disposition
    std::uint32_t nameChars;    // @8
};
static_assert(sizeof(DriverOpenRequest) == 12);
struct DriverOpenReply {
    std::uint32_t handle;  // @0
};
static_assert(sizeof(DriverOpenReply) == 4);

// One DeviceIoControl: trailing the input bytes (inBytes). The reply's trailing data is the
// output, at most outBytes long.
struct DriverControlRequest {
    std::uint32_t handle;    // @0
    std::uint32_t code;      // @4
    std::uint32_t inBytes;   // @8
    std::uint32_t outBytes;  // @12: the caller's output buffer size
};
static_assert(sizeof(DriverControlRequest) == 16);
struct DriverControlReply {
    std::uint32_t outBytes;  // @0: bytes of trailing output
};
static_assert(sizeof(DriverControlReply) == 4);

struct DriverCloseRequest {
    std::uint32_t handle;  // @0
};
static_assert(sizeof(DriverCloseRequest) == 4);

// Changes to the simulated hardware from devicectl and tests (keys, cables, battery, displays);
// trailing data as the operation needs (an EDID). The operations are in
// host/hardware_control.h.
struct HardwareControlRequest {
    std::uint32_t op;         // @0: host::HardwareOp
    std::uint32_t value;      // @4
    std::uint32_t extra;      // @8
    std::uint32_t dataBytes;  // @12
};
static_assert(sizeof(HardwareControlRequest) == 16);

// The simulated hardware as devicectl state shows it. The reply's trailing data is the log of
// driver calls since the last ReadHardware with clearCalls set: DriverCallRecords, each
// followed by its input bytes.
struct ReadHardwareRequest {
    std::uint32_t clearCalls;  // @0
};
static_assert(sizeof(ReadHardwareRequest) == 4);
struct HardwareReply {
    std::uint32_t keyStatus;        // @0: BTN1: byte 2 (cable, card and hold bits)
    std::uint32_t pressedKey;       // @4: BTN1: byte 0
    std::uint32_t batteryPercent;   // @8
    std::uint32_t acLine;           // @12
    std::uint32_t backlightLevel;   // @16
    std::uint32_t backlightOn;      // @20
    std::uint32_t speakerRoute;     // @24
    std::uint32_t amplifierLevel;   // @28
    std::uint32_t spdif;            // @32
    std::uint32_t wifiOn;           // @36
    std::uint32_t tvMode;           // @40
    std::uint32_t tvStarted;        // @44
    std::uint32_t hdmiPowered;      // @48
    std::uint32_t hdmiStarted;      // @52
    std::uint32_t hdmiLinkMode;     // @56
    std::uint32_t usbHost;          // @60: host::UsbHostKind
    std::uint32_t edidBytes;        // @64: the attached display's EDID size, 0 for none
    std::uint32_t callCount;        // @68: records in the trailing call log
};
static_assert(sizeof(HardwareReply) == 72);
struct DriverCallRecord {
    char16_t device[8];      // @0: "BKL1:", NUL-filled
    std::uint32_t code;      // @16
    std::uint32_t inBytes;   // @20: input bytes that follow this record
};
static_assert(sizeof(DriverCallRecord) == 24);

// ---- the list ------------------------------------------------------------------------------

//  name               request record             reply record
#define NEMAR_HOST_REQUESTS(X)                                                  \
    X(Hello,             HelloRequest,             HelloReply)                  \
    X(CreateNamedObject, CreateNamedObjectRequest, ObjectReply)                 \
    X(CloseObject,       ObjectRequest,            EmptyReply)                  \
    X(SignalEvent,       SignalEventRequest,       EmptyReply)                  \
    X(ReleaseMutex,      ObjectRequest,            EmptyReply)                  \
    X(ReleaseSemaphore,  ReleaseSemaphoreRequest,  ReleaseSemaphoreReply)       \
    X(Wait,              WaitRequest,              WaitReply)                   \
    X(CancelWait,        CancelWaitRequest,        NoReply)                     \
    X(CreateProcess,     CreateProcessRequest,     ProcessReply)                \
    X(OpenProcess,       OpenProcessRequest,       ProcessReply)                \
    X(TerminateProcess,  TerminateProcessRequest,  EmptyReply)                  \
    X(GetExitCode,       ObjectRequest,            ExitCodeReply)               \
    X(ReportExit,        ReportExitRequest,        NoReply)                     \
    X(ListProcesses,     ListProcessesRequest,     ListProcessesReply)          \
    X(DebugOutput,       DebugOutputRequest,       NoReply)                     \
    X(ReadLog,           ReadLogRequest,           EmptyReply)                  \
    X(DriverOpen,        DriverOpenRequest,        DriverOpenReply)             \
    X(DriverControl,     DriverControlRequest,     DriverControlReply)          \
    X(DriverClose,       DriverCloseRequest,       EmptyReply)                  \
    X(HardwareControl,   HardwareControlRequest,   EmptyReply)                  \
    X(ReadHardware,      ReadHardwareRequest,      HardwareReply)               \
    X(StopHost,          StopHostRequest,          EmptyReply)

enum class Request : std::uint32_t {
#define NEMAR_HOST_ENUM_ENTRY(name, request, reply) name,
    NEMAR_HOST_REQUESTS(NEMAR_HOST_ENUM_ENTRY)
#undef NEMAR_HOST_ENUM_ENTRY
        Count
};

// The records of each request, for typed calls and the dispatch table.
template <Request R>
struct RequestInfo;
#define NEMAR_HOST_INFO_ENTRY(name, request, reply)  \
    template <>                                      \
    struct RequestInfo<Request::name> {              \
        using RequestRecord = request;               \
        using ReplyRecord = reply;                   \
        static constexpr const char* kName = #name;  \
    };
NEMAR_HOST_REQUESTS(NEMAR_HOST_INFO_ENTRY)
#undef NEMAR_HOST_INFO_ENTRY

// The request's name for traces, or "?" for a value outside the list.
constexpr const char* RequestName(std::uint32_t code) {
    constexpr const char* kNames[] = {
#define NEMAR_HOST_NAME_ENTRY(name, request, reply) #name,
        NEMAR_HOST_REQUESTS(NEMAR_HOST_NAME_ENTRY)
#undef NEMAR_HOST_NAME_ENTRY
    };
    return code < static_cast<std::uint32_t>(Request::Count) ? kNames[code] : "?";
}

}  // namespace nemar::host
