/*
 * Picks a neighbour of the current item by walking list 0 circularly and returns its index and
 * path, leaving the playing to the caller. The forward walk skips marked items and can reshuffle;
 * the backward walk ignores marks. The shuffle changes the list itself, so indexes held from
 * before a wrap may name other items afterwards.
 */
#include "track_choice.h"

#include "player_lists.h"

#include <nemar/list_provider.h>

namespace tunora {

NextTrack ChooseNextTrack(NMListProvider* lists, int oldIndex, DWORD repeat, bool manual,
                          bool play, bool shuffle) {
    NextTrack next;
    const int count = lists->GetCount(kNowPlayingList);
    if (count <= 0)
        return next;
    int start = oldIndex < 0 ? 0 : oldIndex + 1;
    if (start >= count) {
        start = 0;
        if (shuffle)
            lists->Shuffle(kNowPlayingList);
    }
    // Starting one past the old index, count steps end on the old index itself: with old 1 of 3
    // the order is 2, 0, 1.
    for (int step = 0; step < count; ++step) {
        const int i = (start + step) % count;
        NMListItem item{};
        if (!lists->GetItem(kNowPlayingList, i, &item))
            continue;
        if (lists->GetItemMark(kNowPlayingList, i) & kMarkBits)
            continue;
        next.found = true;
        next.index = i;
        next.path = item.path;
        break;
    }
    if (!next.found)
        return next;
    next.play = play;
    if (repeat == 2 && (next.index == oldIndex || (next.index == 0 && !manual)))
        next.play = false;  // the list has been played to its end
    return next;
}

PreviousItem ChoosePreviousTrack(NMListProvider* lists, int current) {
    PreviousItem previous;
    const int count = lists->GetCount(kNowPlayingList);
    if (count <= 0)
        return previous;
    const int stop = current < 0 ? count - 1 : current;
    const auto down = [count](int i) { return i == 0 ? count - 1 : i - 1; };
    int index = current < 0 ? 0 : down(current);
    for (;;) {
        previous.index = index;
        // The index is stored before this test, so a failed walk reports the stop index. A single
        // current item steps down to itself and ends here unread.
        if (index == stop)
            return previous;
        NMListItem item{};
        if (lists->GetItem(kNowPlayingList, index, &item)) {
            if (item.name[0] == 0)
                return previous;
            previous.found = true;
            previous.path = item.path;
            return previous;
        }
        index = down(index);
    }
}

}  // namespace tunora
