// Which slides the slide worker keeps prepared, and how the show steps: pure functions over the
// flag array of the folder (one entry per list item, nonzero for a picture still worth trying).
#pragma once

#include <windef.h>

#include <span>
#include <vector>

namespace pictora {

// At most this many slides are prepared at once: the previous, the current and the next three.
inline constexpr int kSlideWindowSize = 5;

// The indexes to keep prepared around `index`, in preparation order: the nearest usable entry
// before it (walking back with wrap; `index` itself when there is none), then forward with wrap
// from there, the first kSlideWindowSize usable entries. Empty when no entry is usable.
std::vector<int> WantedSlides(std::span<const DWORD> flags, int index);

// The next usable index from `index` in `direction` (+1 or -1), with wrap; `index` itself when
// a whole cycle finds none.
int StepSlideIndex(std::span<const DWORD> flags, int index, int direction);

}  // namespace pictora
