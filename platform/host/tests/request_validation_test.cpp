// devicehost trusts no program: each malformed request of a table (counts that do not match the
// trailing data, numbers outside their range, handles and windows that are not there, strings
// of an odd byte count) is answered with an error, and the connection and every other one go on
// being served. Requests that name another program's windows, handles, queues or driver opens
// are refused, and its objects stay as they were.
#include "host_test_support.h"

#include "host/host_objects.h"

#include <nemar/testing.h>
#include <synchapi.h>
#include <winerror.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;

using RequestValidation = DeviceTest;

// The request records carry plain 32-bit numbers, so the enum values are converted once here for
// use in the tables.
constexpr auto kEvent = static_cast<std::uint32_t>(NamedKind::Event);
constexpr auto kSet = static_cast<std::uint32_t>(EventOp::Set);

// One request as raw bytes: its code, its record and its trailing data.
struct RawRequest {
    std::uint32_t code;
    // A string serves as a byte buffer: it may hold NULs and have any length, including none or
    // less than the record, which a typed record could not express.
    std::string body;
};

// Copies the record as it lies in memory and puts the trailing data straight after it. Counts
// inside the record are not compared with the trailing bytes, so a row can claim 40 characters and
// send five. The record must be trivially copyable for its bytes to mean anything to the receiver.
template <class Record>
RawRequest Make(Request request, const Record& record, std::string_view trailing = {}) {
    std::string body(reinterpret_cast<const char*>(&record), sizeof record);
    body.append(trailing);
    return RawRequest{static_cast<std::uint32_t>(request), std::move(body)};
}

// Gives two bytes per character and no terminator, so "Short" becomes 10 bytes. The record has to
// carry the length.
std::string Utf16(std::u16string_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Packs the numbers in the machine's own byte order, four bytes each, as ids and rectangles follow
// a record; Words({1}) is 4 bytes long.
std::string Words(std::initializer_list<std::uint32_t> words) {
    std::string out(words.size() * 4, '\0');
    std::memcpy(out.data(), std::data(words), out.size());
    return out;
}

// Sends the request and returns the error of its reply; ~0u when no reply came.
std::uint32_t ErrorOf(RawConnection& connection, const RawRequest& request) {
    // The value ~0u differs from each error the tables expect, so a lost connection fails a row
    // and cannot pass for a refusal.
    if (!connection.Send(request.code, request.body.data(), request.body.size()))
        return ~0u;
    MessageHeader header{};
    std::vector<std::byte> body;
    // Exactly one reply is read, body included, so the next call starts at a fresh header. Use
    // this only for requests that are answered; a one-way notice would leave it waiting for a
    // reply that is not coming.
    return connection.Receive(&header, &body) ? header.code : ~0u;
}

// True when the connection still answers in order (a barrier's reply comes back).
bool StillServes(RawConnection& connection) {
    // Replies come in order, so an extra reply left by the request before would be read here in
    // place of the barrier's own, and fails the check if it carries an error.
    return ErrorOf(connection, Make(Request::Sync, SyncRequest{})) == 0;
}

// Shared by both tests: the text names the row in a failure's trace, and the error is compared
// with the code in the reply's header.
struct Case {
    const char* what;
    RawRequest request;
    DWORD error;
};

// All rows go over one connection, one after the other, so each malformed request also has to
// leave the stream in step for the next one. A second client, the test process's own connection,
// holds an event meanwhile to show that others are not affected.
TEST_F(RequestValidation, MalformedRequestsAreAnsweredWithAnErrorAndServingGoesOn) {
    // Most rows spoil one thing and keep the rest consistent, so that the intended check is the
    // one that answers. The wait on 65 objects really brings 65 ids (260 bytes), leaving only the
    // count over the limit of 64. The name of 2 characters needs 4 bytes and gets 3. The class
    // length 0x80000000 doubles to 0 in 32-bit arithmetic, so a size check done in 32 bits would
    // let it through. The NUL in the screenshot path survives because its string is built with an
    // explicit length of 5.
    const Case kCases[] = {
        {"record two bytes short",
         {static_cast<std::uint32_t>(Request::Wait), "\x01\x00"},
         ERROR_INVALID_PARAMETER},
        {"empty body",
         {static_cast<std::uint32_t>(Request::WindowCreate), ""},
         ERROR_INVALID_PARAMETER},
        {"unknown request", {0x7FFF, "abcd"}, ERROR_INVALID_FUNCTION},
        {"second Hello", Make(Request::Hello, HelloRequest{kHostProtocolVersion, 0, 0}),
         ERROR_INVALID_PARAMETER},
        {"name longer than its trailing data",
         Make(Request::CreateNamedObject, CreateNamedObjectRequest{kEvent, 0, 1, 0, 0, 0, 40},
              Utf16(u"Short")),
         ERROR_INVALID_PARAMETER},
        {"name of an odd byte count",
         Make(Request::CreateNamedObject, CreateNamedObjectRequest{kEvent, 0, 1, 0, 0, 0, 2},
              "abc"),
         ERROR_INVALID_PARAMETER},
        {"name without its length",
         Make(Request::CreateNamedObject, CreateNamedObjectRequest{kEvent, 0, 1, 0, 0, 0, 0},
              Utf16(u"Unterminated")),
         ERROR_INVALID_PARAMETER},
        {"object kind outside the list",
         Make(Request::CreateNamedObject, CreateNamedObjectRequest{9, 0, 0, 0, 0, 0, 1},
              Utf16(u"K")),
         ERROR_INVALID_PARAMETER},
        {"wait on no object", Make(Request::Wait, WaitRequest{0, 0, 0}), ERROR_INVALID_PARAMETER},
        {"wait count beyond its ids", Make(Request::Wait, WaitRequest{3, 0, 0}, Words({1})),
         ERROR_INVALID_PARAMETER},
        {"wait on 65 objects", Make(Request::Wait, WaitRequest{65, 0, 0}, std::string(260, '\1')),
         ERROR_INVALID_PARAMETER},
        {"wait on an id never given", Make(Request::Wait, WaitRequest{1, 0, 0}, Words({0xBEEF})),
         ERROR_INVALID_HANDLE},
        {"signal an id never given", Make(Request::SignalEvent, SignalEventRequest{0xBEEF, kSet}),
         ERROR_INVALID_HANDLE},
        {"close an id never given", Make(Request::CloseObject, ObjectRequest{0xBEEF}),
         ERROR_INVALID_HANDLE},
        {"release a semaphore never given",
         Make(Request::ReleaseSemaphore, ReleaseSemaphoreRequest{0xBEEF, 1}), ERROR_INVALID_HANDLE},
        {"program path of no characters", Make(Request::CreateProcess, CreateProcessRequest{0, 0}),
         ERROR_INVALID_PARAMETER},
        {"program path out of the root",
         Make(Request::CreateProcess, CreateProcessRequest{13, 0}, Utf16(u"\\..\\..\\bin\\sh")),
         ERROR_FILE_NOT_FOUND},
        {"open a process that is not there", Make(Request::OpenProcess, OpenProcessRequest{1}),
         ERROR_INVALID_PARAMETER},
        {"window with no message port",
         Make(Request::WindowCreate, WindowCreateRequest{0, 0, 1, 0, 0, {}, 0, 1, 0}, Utf16(u"C")),
         ERROR_INVALID_PARAMETER},
        {"window strings longer than the message",
         Make(Request::WindowCreate, WindowCreateRequest{0, 0, 1, 0, 0, {}, 1, 0xFFFFFFFFu, 0},
              "p"),
         ERROR_INVALID_PARAMETER},
        {"child of a window that is not there",
         Make(Request::WindowCreate, WindowCreateRequest{0xBEEE, 0, 1, 0, 0, {}, 1, 0, 0}, "p"),
         ERROR_INVALID_WINDOW_HANDLE},
        {"find with a class longer than the message",
         Make(Request::WindowFind, FindWindowRequest{0, 0, kFindByClass, 0x80000000u, 0}),
         ERROR_INVALID_PARAMETER},
        {"information on no window", Make(Request::WindowInfo, WindowRequest{0xBEEE}),
         ERROR_INVALID_WINDOW_HANDLE},
        {"register an empty message name",
         Make(Request::RegisterMessage, RegisterMessageRequest{0}), ERROR_INVALID_PARAMETER},
        {"input window of a kind outside the list",
         Make(Request::InputWindow, InputWindowRequest{7, 1, 0, 0}), ERROR_INVALID_PARAMETER},
        {"driver that is not there",
         Make(Request::DriverOpen, DriverOpenRequest{0, 3, 5}, Utf16(u"XYZ9:")),
         ERROR_FILE_NOT_FOUND},
        {"driver control with input beyond its data",
         Make(Request::DriverControl, DriverControlRequest{1, 0, 64, 0}, "ab"),
         ERROR_INVALID_PARAMETER},
        {"driver control on no open",
         Make(Request::DriverControl, DriverControlRequest{0xBEEF, 0, 0, 4}), ERROR_INVALID_HANDLE},
        {"hardware operation outside the list",
         Make(Request::HardwareControl, HardwareControlRequest{0xFFFF, 0, 0, 0}),
         ERROR_INVALID_PARAMETER},
        {"queue of empty messages", Make(Request::QueueCreate, QueueCreateRequest{4, 0}),
         ERROR_INVALID_PARAMETER},
        {"read a queue never given", Make(Request::QueueRead, QueueReadRequest{0xBEEF, 64}),
         ERROR_INVALID_HANDLE},
        {"power notices to a queue never given",
         Make(Request::PowerNotify, PowerNotifyRequest{0xBEEF, 1}), ERROR_INVALID_HANDLE},
        {"notification with its texts cut",
         Make(Request::NotificationSet,
              UserNotificationRecord{0, 1, 0, 30, 0, {2030, 1, 0, 1, 8, 0, 0, 0}, {}},
              Utf16(u"app")),
         ERROR_INVALID_PARAMETER},
        {"notification that is not there",
         Make(Request::NotificationGet, NotificationRequest{0xBEEF}), ERROR_INVALID_HANDLE},
        {"screenshot path with a NUL",
         Make(Request::Screenshot, ScreenshotRequest{5, 0}, std::string("a\0png", 5)),
         ERROR_INVALID_PARAMETER},
        {"screenshot of an output outside the list",
         Make(Request::Screenshot, ScreenshotRequest{5, 9}, "a.png"), ERROR_INVALID_PARAMETER},
        {"display mode outside the table", Make(Request::DisplayMode, DisplayModeRequest{1, 9999}),
         ERROR_INVALID_PARAMETER},
        {"layer from a descriptor that is not there",
         Make(Request::LayerAttach, LayerAttachRequest{9999, 1, 4096}), ERROR_INVALID_HANDLE},
        {"frame of a layer never given",
         Make(Request::LayerFrame, LayerFrameRequest{0xBEEF, 0, 16, 16, 0, {0, 0, 16, 16}}),
         ERROR_INVALID_HANDLE},
        {"physical range not page aligned",
         Make(Request::MapPhysical, MapPhysicalRequest{0x123, 4096}), ERROR_INVALID_PARAMETER},
        {"panel input of a kind outside the list",
         Make(Request::PanelInput, PanelInputRequest{9, 0, 0, 0, 0}), ERROR_INVALID_PARAMETER},
    };
    // Created already set and manual-reset, so the wait at the end succeeds without changing it,
    // and succeeds only if the event was neither reset nor lost during the rows.
    UniqueHandle event(CreateEventW(nullptr, TRUE, TRUE, u"NemarBystander"));
    ASSERT_TRUE(event);
    RawConnection connection(HostSocket());
    // Hello has to be accepted first; the rows are meant to test requests on an established
    // connection, and the "second Hello" row depends on it too.
    ASSERT_TRUE(connection.SayHello());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A wrong code is recorded and the loop goes on, so one run shows every row that differs.
        EXPECT_EQ(ErrorOf(connection, c.request), static_cast<std::uint32_t>(c.error));
        // This one is fatal, because after a dead connection each later row would fail for the
        // same reason and bury the real one.
        ASSERT_TRUE(StillServes(connection));
    }
    // The other connections were served all along, their objects intact.
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

// The window's rectangle and name as devicehost keeps them; empty name when there is none.
struct WindowSeen {
    // Starts as a value that is not success, so a lookup that got no usable reply cannot be taken
    // for a window that was found.
    std::uint32_t error = ~0u;
    std::int32_t rect[4] = {};
    std::u16string name;
};

// Asks for one window and unpacks the reply. Whatever goes wrong on the way, the caller gets a
// WindowSeen: error stays ~0u if sending or receiving fails or the body is shorter than the
// record, and otherwise holds devicehost's code.
WindowSeen LookAt(RawConnection& connection, std::uint32_t hwnd) {
    WindowSeen seen;
    auto request = Make(Request::WindowInfo, WindowRequest{hwnd});
    if (!connection.Send(request.code, request.body.data(), request.body.size()))
        return seen;
    MessageHeader header{};
    std::vector<std::byte> body;
    if (!connection.Receive(&header, &body) || body.size() < sizeof(WindowInfoReply))
        return seen;
    seen.error = header.code;
    WindowInfoReply info;
    // The body is a plain run of bytes, so the record is copied out and not read in place through
    // a cast pointer.
    std::memcpy(&info, body.data(), sizeof info);
    std::memcpy(seen.rect, info.rect, sizeof seen.rect);
    // Three strings follow the record: the port in single bytes, then the class and the name in
    // two-byte characters. With a port of 4 bytes and a class of 6 characters, the name starts 4 +
    // 12 = 16 bytes after the record.
    std::size_t nameAt = sizeof info + info.portBytes + info.classChars * 2;
    // The name is copied only if it lies wholly inside the body; otherwise it stays empty, and a
    // comparison with the expected name fails.
    if (header.code == 0 && nameAt + info.nameChars * 2 <= body.size()) {
        // The string is sized first so that the copy has room; the characters come without a
        // terminator.
        seen.name.resize(info.nameChars);
        std::memcpy(seen.name.data(), body.data() + nameAt, info.nameChars * 2);
    }
    return seen;
}

TEST_F(RequestValidation, AnotherProgramsObjectsAreRefused) {
    // The objects have to belong to another process, as a raw connection opened here shares this
    // test's pid. The peer makes them and prints their ids in one line, such as "objects 3 4 5 6".
    Peer peer("own-objects", "NemarPeerWindow");
    std::uint32_t window = 0, event = 0, queue = 0, driver = 0;
    std::string line = peer.ReadLine();
    ASSERT_EQ(std::sscanf(line.c_str(), "objects %u %u %u %u", &window, &event, &queue, &driver),
              4);
    // A zero id would be refused for being no object at all, and the rows below would then prove
    // nothing about ownership.
    ASSERT_TRUE(window && event && queue && driver) << line;

    RawConnection connection(HostSocket());
    ASSERT_TRUE(connection.SayHello());
    // Unlike 0xBEEF in the other table, these ids are in use, so the refusals must come from who
    // is asking. The errors are the same ones that an id never given receives, so the answer does
    // not reveal that the object exists.
    const Case kCases[] = {
        {"close its event", Make(Request::CloseObject, ObjectRequest{event}), ERROR_INVALID_HANDLE},
        {"set its event", Make(Request::SignalEvent, SignalEventRequest{event, kSet}),
         ERROR_INVALID_HANDLE},
        {"wait on its event", Make(Request::Wait, WaitRequest{1, 0, 0}, Words({event})),
         ERROR_INVALID_HANDLE},
        {"read its queue", Make(Request::QueueRead, QueueReadRequest{queue, 64}),
         ERROR_INVALID_HANDLE},
        {"have power notices sent to its queue",
         Make(Request::PowerNotify, PowerNotifyRequest{queue, 1}), ERROR_INVALID_HANDLE},
        {"control its driver open",
         Make(Request::DriverControl, DriverControlRequest{driver, 0, 0, 4}), ERROR_INVALID_HANDLE},
        {"close its driver open", Make(Request::DriverClose, DriverCloseRequest{driver}),
         ERROR_INVALID_HANDLE},
        {"make a child in its window",
         Make(Request::WindowCreate, WindowCreateRequest{window, 0, 1, 0x40000000u, 0, {}, 1, 0, 0},
              "p"),
         ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(connection, c.request), static_cast<std::uint32_t>(c.error));
    }

    // One-way notices about its window change nothing.
    std::u16string hijack = u"Hijacked";
    // Each notice is well formed and names a window that exists. The values differ from the peer's
    // own, so a notice that was acted on shows up in the rectangle, the name or the loss of the
    // window.
    const RawRequest kNotices[] = {
        Make(Request::WindowState,
             WindowStateRequest{window, 0, 0, {300, 300, 310, 310}, kStackBottom, 0}),
        Make(Request::WindowText,
             WindowTextRequest{window, static_cast<std::uint32_t>(hijack.size())}, Utf16(hijack)),
        Make(Request::SurfaceDamage, SurfaceDamageRequest{window, 1}, Words({0, 0, 10, 10})),
        Make(Request::WindowDestroyed, WindowRequest{window}),
    };
    // No reply is read, as these are one-way; a successful Send says only that the bytes went out,
    // not how they were treated.
    for (const RawRequest& notice : kNotices)
        ASSERT_TRUE(connection.Send(notice.code, notice.body.data(), notice.body.size()));
    // Sent on the same connection as the notices and answered in order, so devicehost has dealt
    // with all of them by the time this reply arrives.
    WindowSeen seen = LookAt(connection, window);
    // Success here means the window outlived the WindowDestroyed notice.
    EXPECT_EQ(seen.error, 0u);
    EXPECT_EQ(seen.rect[0], 0);
    // Together with the check above, this covers the two horizontal edges: 0 and 100 as the peer
    // has them, where the notice would have made them 300 and 310.
    EXPECT_EQ(seen.rect[2], 100);
    EXPECT_EQ(seen.name, u"NemarPeerWindow");
}

}  // namespace
}  // namespace nemar::host::testing
