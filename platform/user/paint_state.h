// Update regions: which windows need WM_PAINT, and the invalidation that moves, shows and hides
// cause. All Locked calls need WindowLock(); the queues they collect are woken after it is
// released (WakeQueues), so an owner sleeping in GetMessage comes to paint.
#pragma once

#include "message_queue.h"
#include "window_table.h"

#include <memory>
#include <vector>

namespace nemar::user {

using QueueList = std::vector<std::shared_ptr<MessageQueue>>;

// Adds clientRect (client coordinates; null = the whole client area) to a visible window's
// update region. Hidden windows keep none: showing a window invalidates all of it.
void InvalidateLocked(Window& window, const RECT* clientRect, bool erase, QueueList* wake);
// Invalidates area (window's client coordinates) of the window and of every visible descendant
// it overlaps: what a child's move or a hide uncovers.
void InvalidateTreeLocked(Window& window, const RECT& clientArea, bool erase, QueueList* wake);
// Everything of the window and its descendants.
void InvalidateWholeTreeLocked(Window& window, bool erase, QueueList* wake);
void WakeQueues(const QueueList& queues);

// A window of the thread that passes the filter and waits for WM_PAINT (parents first).
HWND FindWindowNeedingPaint(DWORD threadId, const MessageFilter& filter);

}  // namespace nemar::user
