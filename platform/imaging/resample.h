// Scaling a picture to another size with the averaging filter: each output pixel is the mean
// of the source area it covers when shrinking, and a bilinear blend when enlarging.
#pragma once

#include "picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nemar::imaging {

// The taps of each output position over the source positions of one axis.
struct ResampleTaps {
    std::vector<UINT> first;  // per output position: its first tap in `index` and `weight`
    std::vector<UINT> index;
    std::vector<std::uint32_t> weight;  // of 65536; an output position's weights sum to it
};

// The averaging scaler fed one source row at a time, top to bottom, so a decoder can hand over
// its scanlines as it makes them and the source is never held whole: only the few rows that
// the output row being made still needs, already scaled to the new width.
class RowScaler {
public:
    // False when either size is 0 or the output is beyond the component's limits.
    bool Start(UINT sourceWidth, UINT sourceHeight, UINT width, UINT height);
    // The next source row: sourceWidth pixels of 4 bytes.
    void Push(const std::uint8_t* row);
    // The scaled picture, once every source row is pushed.
    Picture Finish() { return std::move(m_out); }

private:
    void ScaleAcross(const std::uint8_t* row, std::uint16_t* target) const;
    void MakeOutputRow(UINT y);

    ResampleTaps m_across;
    ResampleTaps m_down;
    std::vector<UINT> m_lastTapDown;  // per output row: the last source row it needs
    UINT m_ringRows = 1;
    std::vector<std::uint16_t> m_ring;  // source rows scaled across, value * 256
    std::vector<std::uint32_t> m_sums;
    UINT m_pushed = 0;
    UINT m_next = 0;  // the next output row to make
    Picture m_out;
};

// nullopt when the size is 0 or beyond the component's limits.
std::optional<Picture> Resample(const Picture& source, UINT width, UINT height);

}  // namespace nemar::imaging
