// The slide worker's window and the show's step over the folder's flag array.
#include "slide_window.h"

namespace pictora {
namespace {

// Walks the flag array as a circle to choose the slides to prepare and the next one to show. The
// second modulo in Wrap brings negative indexes into range, so -1 of 5 becomes 4; count must not
// be zero, which both callers ensure by returning early.
int Wrap(int index, int count) {
    return ((index % count) + count) % count;
}

}  // namespace

std::vector<int> WantedSlides(std::span<const DWORD> flags, int index) {
    std::vector<int> wanted;
    const int count = static_cast<int>(flags.size());
    if (count == 0 || index < 0 || index >= count)
        return wanted;
    int start = index;
    for (int i = Wrap(index - 1, count); i != index; i = Wrap(i - 1, count)) {
        if (flags[static_cast<size_t>(i)]) {
            start = i;
            break;
        }
    }
    // With ten usable entries and index 0, the walk starts at 9 and gives 9, 0, 1, 2, 3.
    int i = start;
    do {
        if (flags[static_cast<size_t>(i)])
            wanted.push_back(i);
        i = Wrap(i + 1, count);
    } while (i != start && static_cast<int>(wanted.size()) < kSlideWindowSize);
    return wanted;
}

int StepSlideIndex(std::span<const DWORD> flags, int index, int direction) {
    const int count = static_cast<int>(flags.size());
    if (index < 0 || index >= count)
        return index;
    for (int i = Wrap(index + direction, count); i != index; i = Wrap(i + direction, count))
        if (flags[static_cast<size_t>(i)])
            return i;
    return index;
}

}  // namespace pictora
