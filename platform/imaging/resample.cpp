// The averaging scaler. Both axes are done apart (rows, then columns) with a table of
// source taps per output position in 16-bit fixed-point weights that sum to 65536, so the
// inner loops are multiply-adds without division.
//
// Rows are scaled to the new width as they arrive and kept as 16-bit values scaled by 256, so
// the second pass rounds only once; each output row is made as soon as its last source row is
// in, each tap adding one scaled row. Weights sum to 65536, so a sum of 8-bit values times
// weights stays below 2^24 and one of 16-bit values below 2^32: plain 32-bit sums, which the
// compiler keeps in vector registers. The scaled rows live in a ring just large enough for one
// output row's taps instead of a whole scaled copy of the picture: fresh memory is what a large
// scaling spends most of its time faulting in.
#include "resample.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nemar::imaging {

namespace {

// The source positions of output position `o` with their share, for `to` positions over
// `from`.
std::vector<std::pair<UINT, double>> Shares(UINT o, UINT from, UINT to) {
    std::vector<std::pair<UINT, double>> shares;
    const double scale = double(from) / to;
    if (scale >= 1.0) {  // area average over [o * scale, (o + 1) * scale)
        const double start = o * scale, end = std::min<double>(from, (o + 1) * scale);
        for (UINT s = UINT(start); s < from && s < end; ++s) {
            double cover = std::min<double>(s + 1, end) - std::max<double>(s, start);
            if (cover > 0)
                shares.emplace_back(s, cover / (end - start));
        }
    } else {  // bilinear between the two nearest source centres
        double centre = (o + 0.5) * scale - 0.5;
        centre = std::clamp(centre, 0.0, double(from - 1));
        UINT left = UINT(centre);
        double part = centre - left;
        shares.emplace_back(left, 1.0 - part);
        if (part > 0 && left + 1 < from)
            shares.emplace_back(left + 1, part);
    }
    return shares;
}

// The taps of each of `to` positions over `from` source positions.
ResampleTaps MakeTaps(UINT from, UINT to) {
    ResampleTaps result;
    result.first.reserve(to + 1);
    for (UINT o = 0; o < to; ++o) {
        const std::size_t begin = result.index.size();
        result.first.push_back(UINT(begin));
        // Rounded weights whose sum is exactly 65536: the rounding remainder goes to the
        // heaviest tap.
        std::uint32_t sum = 0;
        for (auto [index, share] : Shares(o, from, to)) {
            result.index.push_back(index);
            result.weight.push_back(std::uint32_t(std::lround(share * 65536)));
            sum += result.weight.back();
        }
        auto heaviest = std::max_element(result.weight.begin() + begin, result.weight.end());
        *heaviest += 65536 - sum;
    }
    result.first.push_back(UINT(result.index.size()));
    return result;
}

}  // namespace

bool RowScaler::Start(UINT sourceWidth, UINT sourceHeight, UINT width, UINT height) {
    if (sourceWidth == 0 || sourceHeight == 0 || !m_out.Allocate(width, height))
        return false;
    m_across = MakeTaps(sourceWidth, width);
    m_down = MakeTaps(sourceHeight, height);
    m_lastTapDown.resize(height);
    m_ringRows = 1;
    for (UINT y = 0; y < height; ++y) {
        m_lastTapDown[y] = m_down.index[m_down.first[y + 1] - 1];
        m_ringRows = std::max(m_ringRows, m_down.first[y + 1] - m_down.first[y]);
    }
    m_ring.assign(std::size_t(m_ringRows) * m_out.Stride(), 0);
    m_sums.assign(m_out.Stride(), 0);
    m_pushed = 0;
    m_next = 0;
    return true;
}

void RowScaler::Push(const std::uint8_t* row) {
    const UINT index = m_pushed++;
    ScaleAcross(row, m_ring.data() + std::size_t(index % m_ringRows) * m_out.Stride());
    while (m_next < m_out.height && m_lastTapDown[m_next] <= index)
        MakeOutputRow(m_next++);
}

void RowScaler::ScaleAcross(const std::uint8_t* row, std::uint16_t* target) const {
    for (UINT x = 0; x < m_out.width; ++x) {
        std::uint32_t sum[4] = {};
        for (UINT t = m_across.first[x]; t < m_across.first[x + 1]; ++t) {
            const std::uint8_t* p = row + std::size_t(m_across.index[t]) * 4;
            const std::uint32_t w = m_across.weight[t];
            for (int c = 0; c < 4; ++c)
                sum[c] += p[c] * w;
        }
        for (int c = 0; c < 4; ++c)
            target[x * 4 + c] = std::uint16_t((sum[c] + 128) >> 8);  // value * 256
    }
}

// Every source row output row y needs is in the ring: its last arrived just now, and its taps
// are consecutive rows, no more of them than the ring holds.
void RowScaler::MakeOutputRow(UINT y) {
    const std::size_t values = m_out.Stride();
    std::fill(m_sums.begin(), m_sums.end(), 0u);
    for (UINT t = m_down.first[y]; t < m_down.first[y + 1]; ++t) {
        const std::uint16_t* p = m_ring.data() + std::size_t(m_down.index[t] % m_ringRows) * values;
        const std::uint32_t w = m_down.weight[t];
        for (std::size_t i = 0; i < values; ++i)
            m_sums[i] += p[i] * w;
    }
    std::uint8_t* target = m_out.Row(y);
    for (std::size_t i = 0; i < values; ++i)
        target[i] = std::uint8_t(std::min<std::uint32_t>(255, (m_sums[i] + (1u << 23)) >> 24));
}

std::optional<Picture> Resample(const Picture& source, UINT width, UINT height) {
    if (width == source.width && height == source.height && source.width && source.height) {
        Picture out;
        if (!out.Allocate(width, height))
            return std::nullopt;
        out.pixels = source.pixels;
        return out;
    }
    RowScaler scaler;
    if (!scaler.Start(source.width, source.height, width, height))
        return std::nullopt;
    for (UINT y = 0; y < source.height; ++y)
        scaler.Push(source.Row(y));
    return scaler.Finish();
}

}  // namespace nemar::imaging
