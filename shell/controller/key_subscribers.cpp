// The key subscriber list and its repeat filter.
#include "controller/key_subscribers.h"

#include "shell_messages.h"

#include <algorithm>

namespace hubcore {

namespace {
constexpr DWORD kRepeatFilterMs = 400;
}  // namespace

void KeySubscriberList::Subscribe(BYTE kind, BYTE key, KeyCallback callback, void* user,
                                  DWORD filter) {
    // The record's order differs from the parameters': filter comes before user. Duplicates are
    // accepted, but Dispatch reaches only the oldest of a pair.
    m_records.push_back({kind, key, callback, filter, user});
}

bool KeySubscriberList::Unsubscribe(BYTE kind, BYTE key) {
    auto found = std::find_if(m_records.begin(), m_records.end(),
                              [&](const Record& r) { return r.kind == kind && r.key == key; });
    if (found == m_records.end())
        return false;
    m_records.erase(found);
    return true;
}

int KeySubscriberList::Dispatch(BYTE kind, BYTE key) {
    return Dispatch(kind, key, GetTickCount());
}

int KeySubscriberList::Dispatch(BYTE kind, BYTE key, DWORD tick) {
    auto found = std::find_if(m_records.begin(), m_records.end(),
                              [&](const Record& r) { return r.kind == kind && r.key == key; });
    if (found == m_records.end())
        return 0;
    if (kind == MAIN_CMD_KEY) {
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00 to 0x64 is 356
        // ms, so the repeat is dropped. A dropped repeat does not move m_lastTick, so presses at
        // 0, 200 and 400 ms run, drop and run.
        if (found->filter == 1 && key == m_lastKey && tick - m_lastTick < kRepeatFilterMs)
            return 0;
        // Shared by the whole list: another subscribed kind-9 key in between lets the first one
        // through again at once.
        m_lastKey = key;
        m_lastTick = tick;
    }
    // Copied: the callback may change the list.
    Record record = *found;
    if (record.callback)
        record.callback(record.user);
    return 0;
}

}  // namespace hubcore
