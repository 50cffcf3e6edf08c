// Scroll arithmetic: positions are spread over the pixels the thumb can travel, rounded to
// the nearest, so both ends of the track reach both ends of the range.
#include "scroll_model.h"

#include <algorithm>

namespace qvevl {

int ScrollModel::Last() const {
    int last = pageEndsRange && page > 0 ? max - page + 1 : max;
    return std::max(last, min);
}

int ScrollModel::Clamp(int position) const {
    return std::clamp(position, min, Last());
}

int ScrollModel::ThumbLength(int track, int fixed) const {
    if (fixed > 0)
        return std::min(fixed, track);
    int span = max - min + 1;
    if (page <= 0 || span <= 0)
        return std::min(kMinThumb, track);
    return std::clamp(int(static_cast<long long>(track) * page / span), std::min(kMinThumb, track),
                      track);
}

int ScrollModel::ThumbOffset(int track, int thumb, int position) const {
    int travel = track - thumb, steps = Last() - min;
    if (travel <= 0 || steps <= 0)
        return 0;
    return int((static_cast<long long>(Clamp(position) - min) * travel + steps / 2) / steps);
}

int ScrollModel::PositionAt(int offset, int track, int thumb) const {
    int travel = track - thumb, steps = Last() - min;
    if (travel <= 0 || steps <= 0)
        return min;
    offset = std::clamp(offset, 0, travel);
    return Clamp(min + int((static_cast<long long>(offset) * steps + travel / 2) / travel));
}

}  // namespace qvevl
