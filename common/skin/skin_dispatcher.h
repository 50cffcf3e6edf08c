// The event dispatcher of a skinned window: the program registers one callback per (page,
// message) and passes every window message to Dispatch, which turns taps into control ids,
// draws the press and release feedback, paints, and then calls the current page's callback.
// One dispatcher per program, reached through CSkinEventDispatcher::Current().
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace skin {

// Called with the message's wParam and lParam, the control id (the hit control for a routed
// touch, -1 when none or for other routed messages, 0 when not routed), the registration's
// user data and three extra values (0 except for SKIN_AFTER_PAINT). The result is ignored.
using SkinCallback = void (*)(WPARAM wParam, LPARAM lParam, int controlId, void* userData,
                              void* extra1, void* extra2, void* extra3);

struct SkinHandlerEntry {
    std::int32_t page;
    std::uint32_t message;
    SkinCallback callback;
    void* userData;
    std::uintptr_t spare[3];  // 0 from every operation of the kit
};

// Two lists of handler entries: 0 registered, 1 active.
class CSkinHandlerListBase {
public:
    virtual ~CSkinHandlerListBase() = default;

protected:
    std::vector<std::unique_ptr<SkinHandlerEntry>> m_lists[2];
};

class CSkinHandlerList : public CSkinHandlerListBase {
public:
    static constexpr int kRegistered = 0;
    static constexpr int kActive = 1;

    ~CSkinHandlerList() override;
    void AddHandler(UINT message, SkinCallback callback, void* userData, int page, int list,
                    std::uintptr_t spare1 = 0, std::uintptr_t spare2 = 0,
                    std::uintptr_t spare3 = 0);
    // The first entry of the list with the message and page; null when none.
    const SkinHandlerEntry* Lookup(UINT message, int page, int list) const;
    void ClearList(int list);
    // Replaces the active list with the registered entries of the page, in order.
    void Activate(int page);
};

class CSkinEventDispatcher {
public:
    CSkinEventDispatcher();  // becomes the process-wide dispatcher
    virtual ~CSkinEventDispatcher();
    CSkinEventDispatcher(const CSkinEventDispatcher&) = delete;
    CSkinEventDispatcher& operator=(const CSkinEventDispatcher&) = delete;

    static CSkinEventDispatcher* Current();

    // Duplicates are kept; the first registration of a (page, message) wins.
    void RegisterHandler(void* userData, UINT message, SkinCallback callback, int page);
    // After every page change: only the current page's handlers are called.
    void ActivatePage();
    void ClearHandlers();

    // route: hit-test touches, draw their feedback and paint before the callback. force: let
    // touches through the touch lock.
    void Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool force, bool route,
                  void* extra1 = nullptr, void* extra2 = nullptr, void* extra3 = nullptr);

    // The audio player's after-paint call: the current page's handler is looked up and called,
    // with no hit test, feedback, paint or touch lock.
    void DispatchNoRoute(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* extra1,
                         void* extra2, void* extra3) {
        Dispatch(window, message, wParam, lParam, true, false, extra1, extra2, extra3);
    }

    // While set, touches reach neither feedback nor callbacks (set around long operations).
    bool TouchLocked() const { return m_touchLock; }
    void SetTouchLock(bool locked) { m_touchLock = locked; }

private:
    CSkinHandlerList m_handlers;
    bool m_touchLock = false;
};

}  // namespace skin
