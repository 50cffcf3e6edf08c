// Which item of the now-playing list (list 0) comes next or before: the walks of the advance
// and of the previous key over the list provider, with repeat, shuffle and the marks of items
// that failed. Opening and playing are the caller's.
#pragma once

#include <windows.h>

#include <string>

class NMListProvider;

namespace tunora {

// A list-0 item is marked (skipped by advances) when its mark has any of these bits.
inline constexpr WORD kMarkBits = 0xFF00;
inline constexpr WORD kMarkNoPath = 0xFF01;
inline constexpr WORD kMarkOpenFailed = 0xFF02;
inline constexpr WORD kMarkGraphError = 0xFF03;
inline constexpr WORD kMarkOpenReported = 0xFF04;

struct NextTrack {
    bool found = false;  // false: every item is marked or unreadable (index 0, nothing plays)
    int index = 0;
    bool play = false;
    std::u16string path;
};

// Steps 4 to 6 of an advance from oldIndex (-1: none) over count items: the first readable,
// unmarked item after it, wrapping, the old item last; a wrap reshuffles with shuffle on.
// Repeat 2 stops playing when the walk came back to the old item, or (not manual) when it
// reached item 0.
NextTrack ChooseNextTrack(NMListProvider* lists, int oldIndex, DWORD repeat, bool manual,
                          bool play, bool shuffle);

struct PreviousItem {
    bool found = false;
    int index = -1;  // where the walk stopped
    std::u16string path;
};

// The walk of the previous key from current (-1: none): down one item, wrapping, past items
// that cannot be read, giving up on reaching the old index (count - 1 with none) or an item
// with an empty display name. Marks are not looked at.
PreviousItem ChoosePreviousTrack(NMListProvider* lists, int current);

}  // namespace tunora
