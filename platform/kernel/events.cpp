// Events: CreateEventW, OpenEventW and the three state changes, for process-local events and,
// through devicehost, device-wide named ones.
#include "sync_objects.h"

#include "named_objects.h"

#include "host/host_objects.h"

#include <errhandlingapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <algorithm>
#include <string_view>

namespace nemar::kernel {

// Keeps an event's state as one shared flag plus a list of waiting threads, each with its own
// pulsed mark, so a pulse can release the threads waiting now without leaving the event set. A
// waiting thread sees the event as signaled through either of the two, and consuming the signal
// takes the thread's own mark before the flag. ModifyEvent changes a local event under WaitLock()
// and notifies waiters once the lock is released. For a remote object it passes the operation to
// devicehost by id and touches no local state.
bool EventObject::IsSignaledLocked(DWORD threadId) const {
    if (m_signaled)
        return true;
    const Waiter* waiter = FindWaiter(threadId);
    return waiter && waiter->pulsed;
}

// Using up a pulse mark returns early, so an event set again after the pulse keeps its signal for
// another wait. Without a mark, an auto-reset event drops its flag here, while a manual-reset one
// stays set.
void EventObject::ConsumeSignalLocked(DWORD threadId) {
    for (Waiter& waiter : m_waiters) {
        if (waiter.threadId == threadId && waiter.pulsed) {
            waiter.pulsed = false;  // the pulse let this thread through; the event stays reset
            return;
        }
    }
    if (!m_manualReset)
        m_signaled = false;
}

void EventObject::PulseLocked() {
    for (Waiter& waiter : m_waiters) {
        // Skipping marked threads lets quick pulses add up: with A and B waiting on an auto-reset
        // event, the first pulse marks A and the second marks B.
        if (waiter.pulsed)
            continue;
        waiter.pulsed = true;
        if (!m_manualReset)
            break;
    }
    // A pulse with nobody waiting is lost, and an event that was already set ends up reset.
    m_signaled = false;
}

void EventObject::AddWaiterLocked(DWORD threadId) {
    // One entry per thread; adding it again keeps a pulse that is still pending.
    if (!FindWaiter(threadId))
        m_waiters.push_back({threadId, false});
}

// A pulse the thread has not consumed goes with its entry.
void EventObject::RemoveWaiterLocked(DWORD threadId) {
    std::erase_if(m_waiters, [threadId](const Waiter& w) { return w.threadId == threadId; });
}

const EventObject::Waiter* EventObject::FindWaiter(DWORD threadId) const {
    auto it = std::find_if(m_waiters.begin(), m_waiters.end(),
                           [threadId](const Waiter& w) { return w.threadId == threadId; });
    return it == m_waiters.end() ? nullptr : &*it;
}

namespace {

std::u16string_view NameOf(LPCWSTR name) {
    return name ? std::u16string_view(name) : std::u16string_view();
}

BOOL ModifyEvent(HANDLE handle, host::EventOp op) {
    auto object = ReferenceHandleAs<KernelObject>(handle, ObjectKind::Event);
    if (!object)
        return FALSE;
    // Must come before the cast below: local and remote events share ObjectKind::Event.
    if (object->IsRemote()) {
        DWORD error = host::SignalEvent(static_cast<host::RemoteObject&>(*object).HostId(), op);
        if (error != 0) {
            SetLastError(error);
            return FALSE;
        }
        return TRUE;
    }
    auto& event = static_cast<EventObject&>(*object);
    {
        std::lock_guard lock(WaitLock());
        switch (op) {
            case host::EventOp::Set:
                event.SetLocked();
                break;
            case host::EventOp::Reset:
                event.ResetLocked();
                break;
            case host::EventOp::Pulse:
                event.PulseLocked();
                break;
        }
    }
    // A reset cannot satisfy a wait, so nobody is woken for it.
    if (op != host::EventOp::Reset)
        NotifyWaiters();
    return TRUE;
}

}  // namespace

}  // namespace nemar::kernel

using namespace nemar;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    host::NamedObjectSpec spec{host::NamedKind::Event, kernel::NameOf(name)};
    spec.manualReset = manualReset != FALSE;
    spec.initialState = initialState != FALSE;
    return kernel::CreateOrOpenNamedObject(spec, [&] {
        return std::make_shared<kernel::EventObject>(spec.manualReset, spec.initialState);
    });
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
    host::NamedObjectSpec spec{host::NamedKind::Event, kernel::NameOf(name)};
    spec.openOnly = true;
    return kernel::CreateOrOpenNamedObject(spec, [] { return nullptr; });
}

BOOL SetEvent(HANDLE event) {
    return kernel::ModifyEvent(event, host::EventOp::Set);
}

BOOL ResetEvent(HANDLE event) {
    return kernel::ModifyEvent(event, host::EventOp::Reset);
}

BOOL PulseEvent(HANDLE event) {
    return kernel::ModifyEvent(event, host::EventOp::Pulse);
}

BOOL EventModify(HANDLE event, DWORD function) {
    switch (function) {
        case EVENT_PULSE:
            return PulseEvent(event);
        case EVENT_RESET:
            return ResetEvent(event);
        case EVENT_SET:
            return SetEvent(event);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
