// Routing of a skinned window's messages: touches through hit testing and press feedback,
// WM_PAINT through the view's paint, then the current page's callback.
#include "skin/skin_dispatcher.h"

#include "skin/skin_view.h"

namespace skin {

namespace {

// Not owned: the constructor stores the newest dispatcher here, and its destructor takes it out
// again.
CSkinEventDispatcher* g_dispatcher = nullptr;

}  // namespace

CSkinHandlerList::~CSkinHandlerList() {
    ClearList(kRegistered);
    ClearList(kActive);
}

void CSkinHandlerList::AddHandler(UINT message, SkinCallback callback, void* userData, int page,
                                  int list, std::uintptr_t spare1, std::uintptr_t spare2,
                                  std::uintptr_t spare3) {
    m_lists[list].push_back(std::make_unique<SkinHandlerEntry>(
        SkinHandlerEntry{page, message, callback, userData, {spare1, spare2, spare3}}));
}

// Scans in registration order, which is what makes the first registration win. The list keeps
// ownership of the entry, so the pointer is dead once that list is cleared.
const SkinHandlerEntry* CSkinHandlerList::Lookup(UINT message, int page, int list) const {
    for (const auto& entry : m_lists[list])
        if (entry->message == message && entry->page == page)
            return entry.get();
    return nullptr;
}

void CSkinHandlerList::ClearList(int list) { m_lists[list].clear(); }

// Entries are copied, not moved, so a page can be activated again later. The loop walks one list
// while adding to the other, so growth does not disturb the iteration.
void CSkinHandlerList::Activate(int page) {
    ClearList(kActive);
    for (const auto& entry : m_lists[kRegistered])
        if (entry->page == page)
            AddHandler(entry->message, entry->callback, entry->userData, page, kActive);
}

CSkinEventDispatcher::CSkinEventDispatcher() { g_dispatcher = this; }

CSkinEventDispatcher::~CSkinEventDispatcher() {
    // An older dispatcher destroyed after a newer one was made must not unregister the newer one.
    if (g_dispatcher == this)
        g_dispatcher = nullptr;
}

CSkinEventDispatcher* CSkinEventDispatcher::Current() { return g_dispatcher; }

void CSkinEventDispatcher::RegisterHandler(void* userData, UINT message, SkinCallback callback,
                                           int page) {
    m_handlers.AddHandler(message, callback, userData, page, CSkinHandlerList::kRegistered);
}

void CSkinEventDispatcher::ActivatePage() {
    const CSkinView* view = CSkinView::Current();
    // Without a view the page is -1, the same value Dispatch looks up, so both agree on which
    // handlers apply.
    m_handlers.Activate(view ? view->CurrentPage() : -1);
}

void CSkinEventDispatcher::ClearHandlers() {
    m_handlers.ClearList(CSkinHandlerList::kRegistered);
    m_handlers.ClearList(CSkinHandlerList::kActive);
}

void CSkinEventDispatcher::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    bool force, bool route, void* extra1, void* extra2,
                                    void* extra3) {
    // The lock covers button down and up only; paints and other messages still pass while it is
    // set.
    const bool touch = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
    if (touch && m_touchLock && !force)
        return;
    CSkinView* view = CSkinView::Current();
    int controlId = 0;
    if (route) {
        CSkinStore* store = CSkinStore::Current();
        controlId = store ? store->HitTest(message, lParam) : -1;
        if (view && message == WM_LBUTTONDOWN && controlId != -1) {
            view->OnPressRelease(window, controlId, false);
        } else if (view && message == WM_LBUTTONUP) {
            // A finger may slide off a control before it lifts. The release then hits nothing, and
            // every pressed control is let go so that none stays drawn as pressed.
            if (controlId == -1)
                view->ReleaseAllPressed(window);
            else
                view->OnPressRelease(window, controlId, true);
        } else if (view && message == WM_PAINT) {
            view->Paint(window, wParam, lParam);
        }
    }
    // Only the active list is searched, with the page as it is now. After a change to another page
    // its entries still carry the old page number, so no callback is found until ActivatePage
    // rebuilds the list.
    const SkinHandlerEntry* entry =
        m_handlers.Lookup(message, view ? view->CurrentPage() : -1, CSkinHandlerList::kActive);
    if (!entry)
        return;
    // Copied out: the callback may change the page and rebuild the active list.
    const SkinCallback callback = entry->callback;
    void* const userData = entry->userData;
    callback(wParam, lParam, controlId, userData, extra1, extra2, extra3);
}

}  // namespace skin
