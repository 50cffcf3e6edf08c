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

#include <nemar/hardware_control.h>

#include <cstddef>
#include <cstdint>

namespace nemar::host {

// Bump on any change to the list or a record below.
inline constexpr std::uint32_t kHostProtocolVersion = 10;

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
// trailing data as the operation needs (an EDID). The operations, and the HardwareReply record
// that ReadHardware answers, are in <nemar/hardware_control.h>.
struct HardwareControlRequest {
    std::uint32_t op;         // @0: host::HardwareOp
    std::uint32_t value;      // @4
    std::uint32_t extra;      // @8
    std::uint32_t dataBytes;  // @12
};
static_assert(sizeof(HardwareControlRequest) == 16);

// The simulated hardware as devicectl state shows it. The reply's trailing data is the log of
// driver calls since the last ReadHardware with clearCalls set: DriverCallRecords, each
// followed by its input bytes; none with stateOnly (a frequent reader of one switch).
struct ReadHardwareRequest {
    std::uint32_t clearCalls;  // @0
    std::uint32_t stateOnly;   // @4: 1: no trailing log (callCount still counts it)
};
static_assert(sizeof(ReadHardwareRequest) == 8);
struct DriverCallRecord {
    char16_t device[8];      // @0: "BKL1:", NUL-filled
    std::uint32_t code;      // @16
    std::uint32_t inBytes;   // @20: input bytes that follow this record
};
static_assert(sizeof(DriverCallRecord) == 24);

// ---- message queues and the power manager (platform/devices; handlers in
// devicehost/power_handlers.cpp) ---------------------------------------------------------------
//
// A message queue is an object of devicehost, waited on like an event: signalled while it
// holds a message. The power manager writes its notifications into the queues registered with
// it.

// CreateMsgQueue: the reply's id is the reader's reference.
struct QueueCreateRequest {
    std::uint32_t maxMessages;      // @0: 0 for no limit
    std::uint32_t maxMessageBytes;  // @4
};
static_assert(sizeof(QueueCreateRequest) == 8);

// Takes the oldest message (ERROR_TIMEOUT when none); the reply's trailing data is the
// message.
struct QueueReadRequest {
    std::uint32_t id;           // @0
    std::uint32_t bufferBytes;  // @4: the reader's buffer
};
static_assert(sizeof(QueueReadRequest) == 8);
struct QueueReadReply {
    std::uint32_t bytes;  // @0
};
static_assert(sizeof(QueueReadReply) == 4);

// RequestPowerNotifications: the power manager writes the notifications of `flags` (PBT_*) to
// the queue until StopPowerNotifications (the reply names the registration).
struct PowerNotifyRequest {
    std::uint32_t queue;  // @0: a queue reference of the caller
    std::uint32_t flags;  // @4
};
static_assert(sizeof(PowerNotifyRequest) == 8);
struct PowerNotifyReply {
    std::uint32_t registration;  // @0: never 0
};
static_assert(sizeof(PowerNotifyReply) == 4);

struct PowerNotifyStopRequest {
    std::uint32_t registration;  // @0
};
static_assert(sizeof(PowerNotifyStopRequest) == 4);

// GwesPowerOffSystem. Powering off ends the device's programs and the reply comes once they
// are told to end; a suspend's reply comes when the device wakes.
struct PowerOffRequest {
    std::uint32_t suspend;  // @0: 1 suspend, 0 power off
};
static_assert(sizeof(PowerOffRequest) == 4);
// ---- user notifications (platform/devices; handlers in
// devicehost/user_notification_handlers.cpp) -----------------------------------------------------
//
// A notification's handle is its device-wide number in devicehost's store (never 0).

// NotificationSet's request (handle 0 adds) and NotificationGet's reply. Trailing: the
// application, then its arguments (UTF-16).
struct UserNotificationRecord {
    std::uint32_t handle;     // @0
    std::uint32_t type;       // @4: CNT_TIME
    std::uint32_t event;      // @8
    std::uint32_t appChars;   // @12
    std::uint32_t argsChars;  // @16
    std::uint16_t start[8];   // @20: SYSTEMTIME, local
    std::uint16_t end[8];     // @36
};
static_assert(sizeof(UserNotificationRecord) == 52);
struct NotificationReply {
    std::uint32_t handle;  // @0
};
static_assert(sizeof(NotificationReply) == 4);
struct NotificationRequest {
    std::uint32_t handle;  // @0
};
static_assert(sizeof(NotificationRequest) == 4);
// The reply's trailing data: `count` handles (uint32 each).
struct NotificationListRequest {
    std::uint32_t unused;  // @0
};
static_assert(sizeof(NotificationListRequest) == 4);
struct NotificationListReply {
    std::uint32_t count;  // @0
};
static_assert(sizeof(NotificationListReply) == 4);

// ---- windows (platform/user; handlers in devicehost/window_handlers.cpp) --------------------
//
// devicehost keeps the device's windows: their numbers, owners, classes and names, the stacking
// of top-level windows, the active, focus and capture windows, the registered message numbers
// and the work area. Window numbers are even and never 0. Strings follow the record as UTF-16
// in the order the record gives their lengths; a thread's message port name (see PortMessage)
// is bytes.

struct WindowCreateRequest {
    std::uint32_t parent;      // @0: a child window's parent, 0 for a top-level window
    std::uint32_t owner;       // @4: a top-level window's owner, or 0
    std::uint32_t threadId;    // @8: the creating thread
    std::uint32_t style;       // @12
    std::uint32_t exStyle;     // @16
    std::int32_t rect[4];      // @20: left, top, right, bottom (screen, or the parent's client)
    std::uint32_t portBytes;   // @36: trailing, first: the thread's message port
    std::uint32_t classChars;  // @40: then the class name
    std::uint32_t nameChars;   // @44: then the window name
};
static_assert(sizeof(WindowCreateRequest) == 48);
struct WindowReply {
    std::uint32_t hwnd;  // @0: 0 when none
};
static_assert(sizeof(WindowReply) == 4);

struct WindowRequest {
    std::uint32_t hwnd;  // @0
};
static_assert(sizeof(WindowRequest) == 4);

// WindowStateRequest.insertAfter: where the window goes in the stacking of top-level windows.
inline constexpr std::uint32_t kStackUnchanged = 0xFFFFFFFFu;
inline constexpr std::uint32_t kStackTop = 0;     // the top of its band
inline constexpr std::uint32_t kStackBottom = 1;  // the very bottom; no longer topmost
// Any other value: just below that window (same band only).

// One-way: a window of the caller changed its style, rectangle, owner or stacking. The band
// follows WS_EX_TOPMOST in exStyle.
struct WindowStateRequest {
    std::uint32_t hwnd;         // @0
    std::uint32_t style;        // @4
    std::uint32_t exStyle;      // @8
    std::int32_t rect[4];       // @12
    std::uint32_t insertAfter;  // @28
    std::uint32_t owner;        // @32
};
static_assert(sizeof(WindowStateRequest) == 36);

// One-way: a window of the caller has a new name. Trailing: the name.
struct WindowTextRequest {
    std::uint32_t hwnd;       // @0
    std::uint32_t nameChars;  // @4
};
static_assert(sizeof(WindowTextRequest) == 8);

// FindWindow(Ex): the first window after `after` (0: from the start) among the top-level
// windows (parent 0, in stacking order) or a parent's children, whose class and name match
// without regard to case. Trailing: the class, then the name, each only when its flag is set.
inline constexpr std::uint32_t kFindByClass = 1;
inline constexpr std::uint32_t kFindByName = 2;
struct FindWindowRequest {
    std::uint32_t parent;      // @0
    std::uint32_t after;       // @4
    std::uint32_t flags;       // @8: kFindByClass | kFindByName
    std::uint32_t classChars;  // @12
    std::uint32_t nameChars;   // @16
};
static_assert(sizeof(FindWindowRequest) == 20);

// The top-level windows of the device (parent 0), topmost first, or a parent's children.
// Reply trailing: `count` window numbers.
struct ListWindowsRequest {
    std::uint32_t parent;  // @0
};
static_assert(sizeof(ListWindowsRequest) == 4);
struct ListWindowsReply {
    std::uint32_t count;  // @0
};
static_assert(sizeof(ListWindowsReply) == 4);

// Everything devicehost knows of one window; ERROR_INVALID_WINDOW_HANDLE when there is none.
// Reply trailing: the port, the class, the name.
struct WindowInfoReply {
    std::uint32_t processId;   // @0
    std::uint32_t threadId;    // @4
    std::uint32_t parent;      // @8
    std::uint32_t owner;       // @12
    std::uint32_t style;       // @16
    std::uint32_t exStyle;     // @20
    std::int32_t rect[4];      // @24
    std::uint32_t portBytes;   // @40
    std::uint32_t classChars;  // @44
    std::uint32_t nameChars;   // @48
};
static_assert(sizeof(WindowInfoReply) == 52);

// RegisterWindowMessage. Trailing: the name.
struct RegisterMessageRequest {
    std::uint32_t nameChars;  // @0
};
static_assert(sizeof(RegisterMessageRequest) == 4);
struct RegisterMessageReply {
    std::uint32_t message;  // @0: 0xC000 and up
};
static_assert(sizeof(RegisterMessageReply) == 4);

// A barrier: the reply comes once devicehost has handled everything sent before it on the same
// connection, one-way notices included.
struct SyncRequest {
    std::uint32_t unused = 0;  // @0
};
static_assert(sizeof(SyncRequest) == 4);

// The device-wide input windows. With `set` kInputWindowSet, the window becomes the new one
// (0: none); with kInputWindowReplace it does so only while the current one is `expected`, so a
// program letting go of its own window never undoes what another program set meanwhile. The
// reply holds the one before; with kInputWindowRead the current one.
enum class InputWindowKind : std::uint32_t { Active = 0, Focus = 1, Capture = 2 };
inline constexpr std::uint32_t kInputWindowRead = 0;
inline constexpr std::uint32_t kInputWindowSet = 1;
inline constexpr std::uint32_t kInputWindowReplace = 2;
struct InputWindowRequest {
    std::uint32_t kind;      // @0: InputWindowKind
    std::uint32_t set;       // @4: kInputWindowRead, kInputWindowSet or kInputWindowReplace
    std::uint32_t hwnd;      // @8
    std::uint32_t expected;  // @12: with kInputWindowReplace
};
static_assert(sizeof(InputWindowRequest) == 16);

// The screen and its work area; with `set`, the work area changes first.
struct ScreenRequest {
    std::uint32_t set;     // @0
    std::int32_t work[4];  // @4: left, top, right, bottom
};
static_assert(sizeof(ScreenRequest) == 20);
struct ScreenReply {
    std::int32_t width;    // @0
    std::int32_t height;   // @4
    std::int32_t work[4];  // @8
};
static_assert(sizeof(ScreenReply) == 24);

// ---- the panel (platform/user; handlers in devicehost/panel_handlers.cpp) ------------------
//
// Each top-level window's pixels are a memfd of 32-bit XRGB rows in its program (see
// user/surface_buffer.h). The program names the descriptor; devicehost opens it through
// /proc/<pid>/fd and checks its name ("nemar-surface-<serial>") before mapping it, so a
// descriptor number reused meanwhile is never mistaken for the surface.

// One-way: the window's surface is now this descriptor, of this size.
struct SurfaceAttachRequest {
    std::uint32_t hwnd;    // @0
    std::uint32_t fd;      // @4: the descriptor number in the calling process
    std::int32_t width;    // @8
    std::int32_t height;   // @12
    std::uint32_t serial;  // @16: the surface's name is "nemar-surface-<serial>"
};
static_assert(sizeof(SurfaceAttachRequest) == 20);

// One-way: these rectangles of the window's surface changed. Trailing: `count` rectangles of
// four int32 (left, top, right, bottom) in surface coordinates.
struct SurfaceDamageRequest {
    std::uint32_t hwnd;   // @0
    std::uint32_t count;  // @4
};
static_assert(sizeof(SurfaceDamageRequest) == 8);

// Writes one output's framebuffer as a PNG file. Trailing: the host path, UTF-8.
struct ScreenshotRequest {
    std::uint32_t pathBytes;  // @0
    std::uint32_t output;     // @4: a nemar::host::DisplayOutput
};
static_assert(sizeof(ScreenshotRequest) == 8);

// The device's display mode (EnumDisplaySettings' number, see host/display_modes.h), kept by
// devicehost so a mode one program sets is the mode every program reads. With `set`, the
// mode changes first; a number outside the table fails with ERROR_INVALID_PARAMETER.
struct DisplayModeRequest {
    std::uint32_t set;   // @0
    std::uint32_t mode;  // @4
};
static_assert(sizeof(DisplayModeRequest) == 8);
struct DisplayModeReply {
    std::uint32_t mode;  // @0: the current mode
};
static_assert(sizeof(DisplayModeReply) == 4);

// ---- video layers (platform/host/client/video_layer_client.cpp; handlers in
// devicehost/layer_handlers.cpp) --------------------------------------------------------------
//
// A renderer's frames reach devicehost as a window's pixels do: a memfd of the renderer's,
// named "nemar-layer-<serial>" and sealed against shrinking, that devicehost maps read-only.
// The renderer writes a frame into it and presents it; the compositor shows it, scaled into
// its rectangle, under the windows of the output it is routed to wherever they show the key
// colour (kVideoKeyColour). The layer's buffer is also an emulated physical region (its frame
// planes), at the address LayerAttach answers.

struct LayerAttachRequest {
    std::uint32_t fd;      // @0: the descriptor number in the calling process
    std::uint32_t serial;  // @4: the memfd's name is "nemar-layer-<serial>"
    std::uint32_t bytes;   // @8: the buffer's size
};
static_assert(sizeof(LayerAttachRequest) == 12);
struct LayerAttachReply {
    std::uint32_t layer;            // @0: never 0
    std::uint32_t physicalAddress;  // @4: where the map-physical request finds the buffer
};
static_assert(sizeof(LayerAttachReply) == 8);

// The frame now in the layer's buffer: Yuv420 is three planes from offset 0 (Y width x height,
// then U and V of width/2 x height/2; width and height even), Rgb32 is top-down XRGB rows. The
// reply comes once devicehost has taken the frame, so the buffer may then be written again. A
// frame larger than the buffer is refused; an empty rectangle hides the layer.
enum class LayerFormat : std::uint32_t { Rgb32 = 0, Yuv420 = 1 };
inline constexpr std::uint32_t kLayerOnLiveOutput = 0xFFFFFFFFu;
struct LayerFrameRequest {
    std::uint32_t layer;    // @0
    std::uint32_t format;   // @4: LayerFormat
    std::int32_t width;     // @8: the frame's size
    std::int32_t height;    // @12
    std::uint32_t output;   // @16: a DisplayOutput, or kLayerOnLiveOutput
    std::int32_t rect[4];   // @20: left, top, right, bottom on that output
};
static_assert(sizeof(LayerFrameRequest) == 36);

// One-way: the layer is gone (its renderer ended it).
struct LayerDetachRequest {
    std::uint32_t layer;  // @0
};
static_assert(sizeof(LayerDetachRequest) == 4);

// ---- emulated physical memory (platform/devices' KernelIoControl; handlers in
// devicehost/physical_handlers.cpp) ----------------------------------------------------------
//
// The map-physical request: devicehost answers with the memfd that holds the emulated region
// around [physicalAddress, physicalAddress + bytes) (the codec memory with the scaler's buffers
// and the HDMI overlay plane, the scaler's register blocks, a renderer's frame planes) and
// where in it the range starts. The caller opens the descriptor through /proc/<hostPid>/fd,
// checks its name ("nemar-region-<serial>" or "nemar-layer-<serial>") and maps it. A range that
// is not wholly inside one region, or not 4096-aligned, is refused with
// ERROR_INVALID_PARAMETER; the caller holds the region until its process ends.
struct MapPhysicalRequest {
    std::uint32_t physicalAddress;  // @0
    std::uint32_t bytes;            // @4
};
static_assert(sizeof(MapPhysicalRequest) == 8);
struct MapPhysicalReply {
    std::uint32_t hostPid;      // @0
    std::uint32_t fd;           // @4: the descriptor in devicehost
    std::uint32_t offsetBytes;  // @8: where the range starts in it
    std::uint32_t kind;         // @12: 0 a region ("nemar-region-"), 1 a layer ("nemar-layer-")
    std::uint32_t serial;       // @16
};
static_assert(sizeof(MapPhysicalReply) == 20);

// Input as the panel's touch screen or keyboard gives it (devicectl tap, tests).
enum class PanelInputKind : std::uint32_t { Pointer = 0, Key = 1 };
struct PanelInputRequest {
    std::uint32_t kind;    // @0: PanelInputKind
    std::uint32_t action;  // @4: pointer: a nemar::TouchPhase; key 0 down, 1 up
    std::int32_t x;        // @8: screen position
    std::int32_t y;        // @12
    std::uint32_t key;     // @16: virtual key; VK_PACKET has its UTF-16 unit in bits 16-31
};
static_assert(sizeof(PanelInputRequest) == 20);
// The panel a pointer position lies on: x 0..kPanelWidth - 1, y 0..kPanelHeight - 1.
inline constexpr std::int32_t kPanelWidth = 800;
inline constexpr std::int32_t kPanelHeight = 480;

// ---- window messages between programs -------------------------------------------------------
//
// Messages do not pass through devicehost: each thread that owns windows listens on its message
// port, a SOCK_SEQPACKET socket in the abstract namespace whose name devicehost keeps with each
// of the thread's windows. A sender connects once per port and sends one PortMessage per packet,
// followed in the same packet by its data; a send is answered on the same connection by a Reply
// with the same sequence number (replies to nested sends come back in the order they finish).
// devicehost uses the same ports for input.
enum class PortKind : std::uint32_t {
    Post = 1,     // PostMessage: no answer
    Send = 2,     // SendMessage: answered by a Reply
    Notify = 3,   // SendNotifyMessage: handled as a send, no answer
    Reply = 4,    // the answer to a Send; `result`, and data for WM_GETTEXT
    Gone = 5,     // the answer to a Send whose window is not (or no longer) on this port
    Pointer = 6,  // input: touch `message` (a nemar::TouchPhase) at screen (x, y) on `hwnd`
    Key = 7,      // input: key wParam (virtual key), lParam (scan code | 0x100 up | 0x200 ext |
                  // VK_PACKET's UTF-16 unit << 16)
};
struct PortMessage {
    std::uint32_t kind;       // @0: PortKind
    std::uint32_t hwnd;       // @4: the target window
    std::uint32_t message;    // @8
    std::uint32_t sequence;   // @12: pairs a Send with its Reply
    std::uint64_t wParam;     // @16
    std::int64_t lParam;      // @24: for marshalled messages, 0 = none, 1 = data follows
    std::int64_t result;      // @32: Reply
    std::uint32_t time;       // @40: GetTickCount when posted
    std::int32_t x;           // @44: the cursor (screen) when posted; Pointer: the touch
    std::int32_t y;           // @48
    std::uint32_t dataBytes;  // @52: bytes that follow: WM_COPYDATA's dwData (8 bytes) and
                              // payload, WM_SETTEXT's text, a WM_GETTEXT Reply's text (UTF-16,
                              // no terminator)
};
static_assert(sizeof(PortMessage) == 56);
// Largest packet on a port; WM_COPYDATA payloads beyond it fail with ERROR_NOT_ENOUGH_MEMORY.
inline constexpr std::uint32_t kMaxPortPacketBytes = 512 * 1024;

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
    X(QueueCreate,       QueueCreateRequest,       ObjectReply)                 \
    X(QueueRead,         QueueReadRequest,         QueueReadReply)              \
    X(PowerNotify,       PowerNotifyRequest,       PowerNotifyReply)            \
    X(PowerNotifyStop,   PowerNotifyStopRequest,   EmptyReply)                  \
    X(PowerOff,          PowerOffRequest,          EmptyReply)                  \
    X(NotificationSet,   UserNotificationRecord,   NotificationReply)           \
    X(NotificationClear, NotificationRequest,      EmptyReply)                  \
    X(NotificationList,  NotificationListRequest,  NotificationListReply)       \
    X(NotificationGet,   NotificationRequest,      UserNotificationRecord)      \
    X(WindowCreate,      WindowCreateRequest,      WindowReply)                 \
    X(WindowDestroyed,   WindowRequest,            NoReply)                     \
    X(WindowState,       WindowStateRequest,       NoReply)                     \
    X(WindowText,        WindowTextRequest,        NoReply)                     \
    X(WindowFind,        FindWindowRequest,        WindowReply)                 \
    X(WindowList,        ListWindowsRequest,       ListWindowsReply)            \
    X(WindowInfo,        WindowRequest,            WindowInfoReply)             \
    X(RegisterMessage,   RegisterMessageRequest,   RegisterMessageReply)        \
    X(InputWindow,       InputWindowRequest,       WindowReply)                 \
    X(Screen,            ScreenRequest,            ScreenReply)                 \
    X(SurfaceAttach,     SurfaceAttachRequest,     NoReply)                     \
    X(SurfaceDamage,     SurfaceDamageRequest,     NoReply)                     \
    X(Screenshot,        ScreenshotRequest,        EmptyReply)                  \
    X(DisplayMode,       DisplayModeRequest,       DisplayModeReply)            \
    X(LayerAttach,       LayerAttachRequest,       LayerAttachReply)            \
    X(LayerFrame,        LayerFrameRequest,        EmptyReply)                  \
    X(LayerDetach,       LayerDetachRequest,       NoReply)                     \
    X(MapPhysical,       MapPhysicalRequest,       MapPhysicalReply)            \
    X(PanelInput,        PanelInputRequest,        EmptyReply)                  \
    X(Sync,              SyncRequest,              EmptyReply)                  \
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
