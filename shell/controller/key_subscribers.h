// The key subscriber list: the handlers bound to (kind, key) pairs of WM_MAIN_COMMAND's key
// events. Kind 8 (MAIN_CMD_KEY_STATE) carries the keys and switches the device-watch thread
// reports; kind 9 (MAIN_CMD_KEY) the player commands, where a subscription may ask that the same
// key repeated within 400 ms be dropped. Used on the shell's GUI thread only.
#pragma once

#include <windows.h>

#include <vector>

namespace hubcore {

using KeyCallback = void (*)(void* user);

class KeySubscriberList {
public:
    // Appends a subscription; filter 1 drops a repeat of the same kind-9 key within 400 ms.
    void Subscribe(BYTE kind, BYTE key, KeyCallback callback, void* user, DWORD filter);
    // Removes the first subscription of (kind, key); false when there is none.
    bool Unsubscribe(BYTE kind, BYTE key);
    // Runs the first matching subscription's callback. Returns 0 always.
    int Dispatch(BYTE kind, BYTE key);
    // The same at a given tick count (tests).
    int Dispatch(BYTE kind, BYTE key, DWORD tick);
    size_t Size() const { return m_records.size(); }

private:
    struct Record {
        BYTE kind;
        BYTE key;
        KeyCallback callback;
        DWORD filter;
        void* user;
    };
    std::vector<Record> m_records;
    BYTE m_lastKey = 0xFF;  // the last kind-9 key dispatched, and when
    DWORD m_lastTick = 0;
};

}  // namespace hubcore
