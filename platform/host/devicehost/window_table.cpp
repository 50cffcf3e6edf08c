// WindowTable: the device's windows as devicehost sees them.
#include "devicehost/window_table.h"

#include "host/activation_rule.h"

#include <nemar/crt_wide.h>
#include <winuser.h>

#include <algorithm>

namespace nemar::host {
namespace {

// Numbers below this are taken: small values mean HWND_TOP/HWND_BOTTOM, 0xFFFF is
// HWND_BROADCAST, and 0x10002 is the desktop window.
constexpr std::uint32_t kFirstWindowNumber = 0x10010;
// Both ends are included, which leaves room for 16384 names.
constexpr std::uint32_t kFirstMessageNumber = 0xC000;
constexpr std::uint32_t kLastMessageNumber = 0xFFFF;

// Ignores case, and stops at the first null character because it compares C strings.
bool SameText(const std::u16string& a, const std::u16string& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// The number is not reserved: the caller must put the window into m_windows before asking for
// another.
std::uint32_t WindowTable::NewNumber() {
    // Even numbers, so SetForegroundWindow(hwnd | 1) can carry a flag; never one in use.
    for (;;) {
        std::uint32_t number = m_nextNumber;
        m_nextNumber += 2;
        // Adding 2 to 0xFFFFFFFE wraps to 0, which would run into the reserved values; counting
        // starts again at 0x10010 instead.
        if (m_nextNumber < kFirstWindowNumber)
            m_nextNumber = kFirstWindowNumber;
        if (!m_windows.count(number))
            return number;
    }
}

std::uint32_t WindowTable::Create(std::uint32_t processId, const WindowCreateRequest& request,
                                  std::string port, std::u16string className,
                                  std::u16string name) {
    // The parent is checked before anything changes, so a refusal leaves no trace. The pointer
    // stays good because inserting into a std::map does not move its entries.
    HostWindow* parent = nullptr;
    if (request.parent) {
        auto it = m_windows.find(request.parent);
        if (it == m_windows.end() || it->second.processId != processId)
            return 0;
        parent = &it->second;
    }
    HostWindow window;
    window.hwnd = NewNumber();
    window.processId = processId;
    window.threadId = request.threadId;
    window.parent = request.parent;
    // A child has a parent and no owner; SetState keeps to the same rule.
    window.owner = request.parent ? 0 : request.owner;
    window.style = request.style;
    window.exStyle = request.exStyle;
    std::copy(std::begin(request.rect), std::end(request.rect), window.rect);
    window.port = std::move(port);
    window.className = std::move(className);
    window.name = std::move(name);
    std::uint32_t hwnd = window.hwnd;
    // A window is listed in one place only: at the front of its parent's children, which are kept
    // top first, or in the stacking of top-level windows.
    if (parent)
        parent->children.insert(parent->children.begin(), hwnd);
    else
        m_stacking.Insert(hwnd, (request.exStyle & WS_EX_TOPMOST) != 0);
    m_windows.emplace(hwnd, std::move(window));
    return hwnd;
}

// Right and bottom are exclusive, so equal edges mean an empty window. Children do not count,
// whatever their style.
bool WindowTable::ShowsOnScreen(const HostWindow& window) const {
    return !window.parent && (window.style & WS_VISIBLE) && window.rect[2] > window.rect[0] &&
           window.rect[3] > window.rect[1];
}

void WindowTable::NoteScreen(const HostWindow& window) {
    if (m_observer && ShowsOnScreen(window))
        m_observer->ScreenChanged(window.rect);
}

void WindowTable::Remove(std::uint32_t hwnd) {
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    // The surface goes first, so the area is composited again without the window.
    if (m_observer)
        m_observer->WindowRemoved(hwnd);
    NoteScreen(it->second);
    // Children go with their parent, as they do in the program.
    std::vector<std::uint32_t> children = it->second.children;
    // Walks a copy, because each child's Remove takes it out of the parent's own list.
    for (std::uint32_t child : children)
        Remove(child);
    // The recursion erases just the entries below this window, so its own is still there. Erasing
    // it last also lets each child find its parent.
    it = m_windows.find(hwnd);
    if (it->second.parent) {
        auto parent = m_windows.find(it->second.parent);
        if (parent != m_windows.end())
            std::erase(parent->second.children, hwnd);
    }
    m_stacking.Remove(hwnd);
    // Without this a removed window would stay active, focused or capturing, and a later window
    // given the same number would inherit that.
    for (std::uint32_t& input : m_input)
        if (input == hwnd)
            input = 0;
    m_windows.erase(it);
}

void WindowTable::Destroy(std::uint32_t processId, std::uint32_t hwnd) {
    const HostWindow* window = Get(hwnd);
    if (window && window->processId == processId)
        Remove(hwnd);
}

void WindowTable::SetState(std::uint32_t processId, const WindowStateRequest& request) {
    auto it = m_windows.find(request.hwnd);
    if (it == m_windows.end() || it->second.processId != processId)
        return;
    HostWindow& window = it->second;
    // Visibility and rectangle are saved before being overwritten. A moved window then reports its
    // old and new areas, a hidden one just the old, a newly shown one just the new.
    const bool showedBefore = ShowsOnScreen(window);
    std::int32_t before[4];
    std::copy(std::begin(window.rect), std::end(window.rect), before);
    window.style = request.style;
    window.owner = window.parent ? 0 : request.owner;
    std::copy(std::begin(request.rect), std::end(request.rect), window.rect);
    const bool wasTopmost = (window.exStyle & WS_EX_TOPMOST) != 0;
    window.exStyle = request.exStyle;
    // For a child the new values are stored and that is all: insertAfter is ignored and the
    // observer is not told.
    if (window.parent)
        return;
    const bool topmost = (request.exStyle & WS_EX_TOPMOST) != 0;
    // The topmost change goes first, so that the placement asked for by insertAfter has the last
    // word.
    if (topmost != wasTopmost)
        m_stacking.SetTopmost(request.hwnd, topmost);
    switch (request.insertAfter) {
        case kStackUnchanged: break;
        case kStackTop: m_stacking.Raise(request.hwnd); break;
        case kStackBottom: m_stacking.Lower(request.hwnd); break;
        // Any other value is the number of the window to go below.
        default: m_stacking.PlaceBelow(request.hwnd, request.insertAfter); break;
    }
    // The stacking decides whether the window is topmost, and the style bit is copied back from it
    // so that the two agree.
    if (m_stacking.IsTopmost(request.hwnd))
        window.exStyle |= WS_EX_TOPMOST;
    else
        window.exStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
    // The panel shows again both where the window was and where it is now.
    if (m_observer && showedBefore)
        m_observer->ScreenChanged(before);
    NoteScreen(window);
}

void WindowTable::SetText(std::uint32_t processId, std::uint32_t hwnd, std::u16string name) {
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end() && it->second.processId == processId)
        it->second.name = std::move(name);
}

void WindowTable::ProcessEnded(std::uint32_t processId) {
    // Numbers are collected first since Remove erases from the map. Top-level windows are enough
    // for the first pass, because Remove takes their children along.
    std::vector<std::uint32_t> gone;
    for (const auto& [hwnd, window] : m_windows)
        if (window.processId == processId && !window.parent)
            gone.push_back(hwnd);
    for (std::uint32_t hwnd : gone)
        Remove(hwnd);
    // Children whose parent belonged to another process cannot exist; any left are orphans.
    gone.clear();
    for (const auto& [hwnd, window] : m_windows)
        if (window.processId == processId)
            gone.push_back(hwnd);
    for (std::uint32_t hwnd : gone)
        Remove(hwnd);
}

// The pointer stays valid until that window is removed, whatever happens to others.
const HostWindow* WindowTable::Get(std::uint32_t hwnd) const {
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : &it->second;
}

// Returns a copy, so the caller may change the table while walking it. An unknown parent gives an
// empty list.
std::vector<std::uint32_t> WindowTable::List(std::uint32_t parent) const {
    if (!parent)
        return m_stacking.Ids();
    const HostWindow* window = Get(parent);
    return window ? window->children : std::vector<std::uint32_t>{};
}

std::uint32_t WindowTable::NextToActivate(std::uint32_t preferred) const {
    auto canTake = [this](std::uint32_t hwnd) {
        const HostWindow* window = Get(hwnd);
        return window && !window->parent && CanTakeActivation(window->style, window->exStyle);
    };
    // The preferred window wins even when others stand above it; otherwise the stacking is
    // searched from the top.
    if (preferred && canTake(preferred))
        return preferred;
    for (std::uint32_t hwnd : m_stacking.Ids())
        if (canTake(hwnd))
            return hwnd;
    return 0;
}

std::uint32_t WindowTable::Find(std::uint32_t parent, std::uint32_t after,
                                const std::optional<std::u16string>& className,
                                const std::optional<std::u16string>& name) const {
    // The search begins behind `after`, so a caller can pass the last result to get the next
    // match. In the list 0x10014, 0x10012, 0x10010 with after 0x10014, the first one tested is
    // 0x10012. If `after` is not in the list, the result is 0.
    bool started = after == 0;
    for (std::uint32_t hwnd : List(parent)) {
        if (!started) {
            started = hwnd == after;
            continue;
        }
        const HostWindow* window = Get(hwnd);
        if (!window)
            continue;
        // A missing filter matches every window, while an empty text matches only an empty one.
        if (className && !SameText(window->className, *className))
            continue;
        if (name && !SameText(window->name, *name))
            continue;
        return hwnd;
    }
    return 0;
}

std::uint32_t WindowTable::RegisterMessage(const std::u16string& name) {
    // A name's position is its number, so names are not removed or reordered. The first name gets
    // 0xC000 and the second 0xC001; the first again, in other case, still gives 0xC000.
    for (std::size_t i = 0; i < m_messageNames.size(); ++i)
        if (SameText(m_messageNames[i], name))
            return kFirstMessageNumber + static_cast<std::uint32_t>(i);
    // With 16383 names stored the last number, 0xFFFF, is still given out; with 16384 the sum is
    // 0x10000 and the call returns 0.
    if (kFirstMessageNumber + m_messageNames.size() > kLastMessageNumber)
        return 0;
    m_messageNames.push_back(name);
    return kFirstMessageNumber + static_cast<std::uint32_t>(m_messageNames.size() - 1);
}

std::uint32_t WindowTable::InputWindow(InputWindowKind kind, bool set, std::uint32_t hwnd) {
    auto index = static_cast<std::size_t>(kind);
    if (index >= std::size(m_input))
        return 0;
    std::uint32_t old = m_input[index];
    // A number that is not in the table is stored as 0, so m_input does not take on a window that
    // is already gone.
    if (set)
        m_input[index] = hwnd && Get(hwnd) ? hwnd : 0;
    return old;
}

std::uint32_t WindowTable::ReplaceInputWindow(InputWindowKind kind, std::uint32_t expected,
                                              std::uint32_t hwnd) {
    std::uint32_t current = InputWindow(kind, false, 0);
    // Both branches return the window before the call. With 0x10012 current and 0x10010 expected,
    // nothing changes and 0x10012 comes back.
    return current == expected ? InputWindow(kind, true, hwnd) : current;
}

ScreenReply WindowTable::Screen(bool set, const std::int32_t (&work)[4]) {
    // An empty or inverted work area is ignored. Only the work area can be changed here, not the
    // screen's size.
    if (set && work[2] > work[0] && work[3] > work[1])
        std::copy(std::begin(work), std::end(work), m_screen.work);
    return m_screen;
}

}  // namespace nemar::host
