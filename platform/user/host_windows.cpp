// The window requests on the calling thread's devicehost connection.
#include "host_windows.h"

#include "window_table.h"

#include "host/host_connection.h"
#include "host/host_objects.h"
#include "host/wire.h"

#include <nemar/thread_api.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <cstring>

namespace nemar::user {
namespace {

// Translates window operations into devicehost requests and their replies back into handles, lists
// and structs. Handles travel as numbers, and data of variable length follows the fixed request or
// reply as trailing bytes, with its counts in the fixed part. Operations that need an answer use
// Call, where a nonzero result is an error; state, text, surface and destruction reports use
// Notify, and their callers learn nothing of the outcome. Text counts are in UTF-16 units, so byte
// sizes are twice as large.
std::span<const std::byte> TextBytes(const std::u16string& text) {
    return host::wire::Bytes(std::span<const char16_t>(text));
}

void Append(std::vector<std::byte>& out, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const std::byte*>(data);
    out.insert(out.end(), p, p + bytes);
}

// Copies with memcpy because the offset may be odd, which a char16_t pointer could not address
// properly. It checks no bounds, so the caller must have compared the sizes first.
std::u16string TextAt(const std::vector<std::byte>& bytes, std::size_t offset, std::size_t chars) {
    std::u16string text(chars, u'\0');
    if (chars)
        std::memcpy(text.data(), bytes.data() + offset, chars * 2);
    return text;
}

}  // namespace

bool UseHost() {
    return host::HostAvailable();
}

// Returns null with the last error set when devicehost refuses the window.
HWND HostCreateWindow(HWND parent, HWND owner, DWORD style, DWORD exStyle, const RECT& rect,
                      const std::string& port, const std::u16string& className,
                      const std::u16string& name) {
    host::WindowCreateRequest request{HandleNumber(parent),
                                      HandleNumber(owner),
                                      GetCurrentThreadId(),
                                      style,
                                      exStyle,
                                      {rect.left, rect.top, rect.right, rect.bottom},
                                      static_cast<std::uint32_t>(port.size()),
                                      static_cast<std::uint32_t>(className.size()),
                                      static_cast<std::uint32_t>(name.size())};
    std::vector<std::byte> trailing;
    // The three texts follow each other without separators, so their order must match the counts
    // in the request: a 5-byte port, the class "Edit" and an empty name make 5 + 8 + 0 = 13 bytes.
    Append(trailing, port.data(), port.size());
    Append(trailing, className.data(), className.size() * 2);
    Append(trailing, name.data(), name.size() * 2);
    host::WindowReply reply{};
    DWORD error = host::Call<host::Request::WindowCreate>(request, &reply, trailing);
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    return HandleFromNumber(reply.hwnd);
}

void HostWindowDestroyed(HWND hwnd) {
    host::Notify<host::Request::WindowDestroyed>(host::WindowRequest{HandleNumber(hwnd)});
}

void HostWindowState(HWND hwnd, DWORD style, DWORD exStyle, const RECT& rect, HWND owner,
                     std::uint32_t insertAfter) {
    host::WindowStateRequest request{HandleNumber(hwnd),
                                     style,
                                     exStyle,
                                     {rect.left, rect.top, rect.right, rect.bottom},
                                     insertAfter,
                                     HandleNumber(owner)};
    host::Notify<host::Request::WindowState>(request);
}

void HostWindowText(HWND hwnd, const std::u16string& name) {
    host::WindowTextRequest request{HandleNumber(hwnd), static_cast<std::uint32_t>(name.size())};
    host::Notify<host::Request::WindowText>(request, TextBytes(name));
}

// The flags tell a null pointer, which does not restrict the search, from an empty string, which
// is still sent as a criterion with length 0. A failed call looks the same as no match: null.
HWND HostFindWindow(HWND parent, HWND after, const std::u16string* className,
                    const std::u16string* name) {
    host::FindWindowRequest request{HandleNumber(parent), HandleNumber(after), 0, 0, 0};
    std::vector<std::byte> trailing;
    if (className) {
        request.flags |= host::kFindByClass;
        request.classChars = static_cast<std::uint32_t>(className->size());
        Append(trailing, className->data(), className->size() * 2);
    }
    if (name) {
        request.flags |= host::kFindByName;
        request.nameChars = static_cast<std::uint32_t>(name->size());
        Append(trailing, name->data(), name->size() * 2);
    }
    host::WindowReply reply{};
    if (host::Call<host::Request::WindowFind>(request, &reply, trailing) != 0)
        return nullptr;
    return HandleFromNumber(reply.hwnd);
}

// An empty list can mean that there are no windows, that the call failed or that the trailing ids
// could not be read.
std::vector<HWND> HostListWindows(HWND parent) {
    host::ListWindowsReply reply{};
    std::vector<std::byte> trailing;
    std::vector<HWND> windows;
    if (host::Call<host::Request::WindowList>(host::ListWindowsRequest{HandleNumber(parent)},
                                               &reply, {}, &trailing) != 0)
        return windows;
    auto ids = host::wire::TrailingItems<std::vector<std::uint32_t>>(trailing, reply.count);
    if (ids)
        for (std::uint32_t id : *ids)
            windows.push_back(HandleFromNumber(id));
    return windows;
}

std::optional<HostWindowInfo> HostGetWindowInfo(HWND hwnd) {
    host::WindowInfoReply reply{};
    std::vector<std::byte> trailing;
    DWORD error = host::Call<host::Request::WindowInfo>(host::WindowRequest{HandleNumber(hwnd)},
                                                        &reply, {}, &trailing);
    if (error != 0)
        return std::nullopt;
    // With a 10-byte port, a class of 4 characters and a name of 3, this is 10 + 2 * 7 = 24.
    // Widening classChars first keeps the sum from wrapping at 32 bits.
    std::size_t expected = reply.portBytes + 2 * (std::size_t{reply.classChars} + reply.nameChars);
    // The reads below rely on this exact match to stay inside trailing.
    if (trailing.size() != expected)
        return std::nullopt;
    HostWindowInfo info;
    info.processId = reply.processId;
    info.threadId = reply.threadId;
    info.parent = HandleFromNumber(reply.parent);
    info.owner = HandleFromNumber(reply.owner);
    info.style = reply.style;
    info.exStyle = reply.exStyle;
    info.rect = {reply.rect[0], reply.rect[1], reply.rect[2], reply.rect[3]};
    info.port.assign(reinterpret_cast<const char*>(trailing.data()), reply.portBytes);
    info.className = TextAt(trailing, reply.portBytes, reply.classChars);
    // The name starts behind the port and the class: at 10 + 2 * 4 = 18 for those sizes.
    info.name = TextAt(trailing, reply.portBytes + 2 * std::size_t{reply.classChars},
                       reply.nameChars);
    return info;
}

// Returns 0 with the last error set on failure, so 0 is not usable as a message number.
UINT HostRegisterMessage(const std::u16string& name) {
    host::RegisterMessageReply reply{};
    DWORD error = host::Call<host::Request::RegisterMessage>(
        host::RegisterMessageRequest{static_cast<std::uint32_t>(name.size())}, &reply,
        TextBytes(name));
    if (error != 0) {
        SetLastError(error);
        return 0;
    }
    return reply.message;
}

// The value of set selects between reading, setting and replacing; expected matters for the
// replacing kind, which changes the window only while it is still the expected one. Null means
// either that no window is recorded or that the call failed, and the last error is not set here.
HWND HostInputWindow(host::InputWindowKind kind, std::uint32_t set, HWND hwnd, HWND expected) {
    host::InputWindowRequest request{static_cast<std::uint32_t>(kind), set, HandleNumber(hwnd),
                                     HandleNumber(expected)};
    host::WindowReply reply{};
    if (host::Call<host::Request::InputWindow>(request, &reply) != 0)
        return nullptr;
    return HandleFromNumber(reply.hwnd);
}

// Each output pointer may be null when the caller does not need that value. On failure the outputs
// keep what they held.
bool HostScreen(bool set, const RECT* work, int* width, int* height, RECT* workArea) {
    host::ScreenRequest request{set ? 1u : 0u, {}};
    // Without a work area the four edges go out as zeros.
    if (work) {
        request.work[0] = work->left;
        request.work[1] = work->top;
        request.work[2] = work->right;
        request.work[3] = work->bottom;
    }
    host::ScreenReply reply{};
    if (host::Call<host::Request::Screen>(request, &reply) != 0)
        return false;
    if (width)
        *width = reply.width;
    if (height)
        *height = reply.height;
    if (workArea)
        *workArea = {reply.work[0], reply.work[1], reply.work[2], reply.work[3]};
    return true;
}

void HostSurfaceAttach(HWND hwnd, int fd, std::uint32_t serial, int width, int height) {
    // The descriptor goes into the request as a plain number.
    host::SurfaceAttachRequest request{HandleNumber(hwnd), static_cast<std::uint32_t>(fd), width,
                                       height, serial};
    host::Notify<host::Request::SurfaceAttach>(request);
}

void HostSurfaceDamage(HWND hwnd, const std::vector<RECT>& rects) {
    // Flattened to four numbers per rectangle in the order left, top, right, bottom; two
    // rectangles give eight numbers, or 32 bytes.
    std::vector<std::int32_t> edges;
    edges.reserve(rects.size() * 4);
    for (const RECT& r : rects)
        edges.insert(edges.end(), {r.left, r.top, r.right, r.bottom});
    // The count is of rectangles, not of edges or bytes.
    host::SurfaceDamageRequest request{HandleNumber(hwnd), static_cast<std::uint32_t>(rects.size())};
    host::Notify<host::Request::SurfaceDamage>(request,
                                               host::wire::Bytes(std::span<const std::int32_t>(edges)));
}

}  // namespace nemar::user
