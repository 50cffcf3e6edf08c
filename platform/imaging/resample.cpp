// The averaging scaler. Both axes are done apart (rows, then columns) with a table of
// source taps per output position in 16-bit fixed-point weights that sum to 65536, so the
// inner loops are multiply-adds without division.
#include "resample.h"

#include <algorithm>
#include <cmath>

namespace nemar::imaging {

namespace {

struct Tap {
    UINT index;
    std::uint32_t weight;  // of 65536 (a single tap holds all of it)
};

struct Taps {
    std::vector<UINT> first;  // per output position: its first tap in `taps`
    std::vector<Tap> taps;
};

// The taps of each of `to` positions over `from` source positions.
Taps MakeTaps(UINT from, UINT to) {
    Taps result;
    result.first.reserve(to + 1);
    const double scale = double(from) / to;
    for (UINT o = 0; o < to; ++o) {
        result.first.push_back(UINT(result.taps.size()));
        std::vector<std::pair<UINT, double>> weights;
        if (scale >= 1.0) {  // area average over [o * scale, (o + 1) * scale)
            const double start = o * scale, end = std::min<double>(from, (o + 1) * scale);
            for (UINT s = UINT(start); s < from && s < end; ++s) {
                double cover = std::min<double>(s + 1, end) - std::max<double>(s, start);
                if (cover > 0)
                    weights.emplace_back(s, cover / (end - start));
            }
        } else {  // bilinear between the two nearest source centres
            double centre = (o + 0.5) * scale - 0.5;
            centre = std::clamp(centre, 0.0, double(from - 1));
            UINT left = UINT(centre);
            double part = centre - left;
            weights.emplace_back(left, 1.0 - part);
            if (part > 0 && left + 1 < from)
                weights.emplace_back(left + 1, part);
        }
        // Rounded weights whose sum is exactly 65536: the rounding remainder goes to the
        // heaviest tap.
        const std::size_t begin = result.taps.size();
        std::uint32_t sum = 0;
        for (auto [index, w] : weights) {
            result.taps.push_back({index, std::uint32_t(std::lround(w * 65536))});
            sum += result.taps.back().weight;
        }
        auto heaviest = std::max_element(result.taps.begin() + begin, result.taps.end(),
                                         [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
        heaviest->weight += 65536 - sum;
    }
    result.first.push_back(UINT(result.taps.size()));
    return result;
}

}  // namespace

std::optional<Picture> Resample(const Picture& source, UINT width, UINT height) {
    Picture out;
    if (source.width == 0 || source.height == 0 || !out.Allocate(width, height))
        return std::nullopt;
    if (width == source.width && height == source.height) {
        out.pixels = source.pixels;
        return out;
    }
    const Taps across = MakeTaps(source.width, width);
    const Taps down = MakeTaps(source.height, height);

    // Rows first, to the new width, kept as 16-bit values scaled by 256 so the second pass
    // rounds only once; then columns, a whole output row at a time, each tap adding one
    // scaled row. Weights sum to 65536, so a sum of 8-bit values times weights stays below 2^24
    // and one of 16-bit values below 2^32: plain 32-bit sums, which the compiler keeps in
    // vector registers. Scaled rows are made when first needed and kept in a ring just large
    // enough for one output row's taps, instead of a whole scaled copy of the picture: fresh
    // memory is what a large scaling spends most of its time faulting in.
    const std::size_t rowValues = std::size_t(width) * 4;
    UINT ringRows = 1;
    for (UINT y = 0; y < height; ++y)
        ringRows = std::max(ringRows, down.first[y + 1] - down.first[y]);
    ++ringRows;
    std::vector<std::uint16_t> ring(ringRows * rowValues);
    std::vector<UINT> ringHolds(ringRows, UINT(-1));
    auto scaledRow = [&](UINT index) -> const std::uint16_t* {
        const UINT slot = index % ringRows;
        std::uint16_t* target = ring.data() + slot * rowValues;
        if (ringHolds[slot] == index)
            return target;
        const std::uint8_t* row = source.Row(index);
        for (UINT x = 0; x < width; ++x) {
            std::uint32_t sum[4] = {};
            for (UINT t = across.first[x]; t < across.first[x + 1]; ++t) {
                const std::uint8_t* p = row + std::size_t(across.taps[t].index) * 4;
                const std::uint32_t w = across.taps[t].weight;
                for (int c = 0; c < 4; ++c)
                    sum[c] += p[c] * w;
            }
            for (int c = 0; c < 4; ++c)
                target[x * 4 + c] = std::uint16_t((sum[c] + 128) >> 8);  // value * 256
        }
        ringHolds[slot] = index;
        return target;
    };
    std::vector<std::uint32_t> sums(rowValues);
    for (UINT y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (UINT t = down.first[y]; t < down.first[y + 1]; ++t) {
            const std::uint16_t* p = scaledRow(down.taps[t].index);
            const std::uint32_t w = down.taps[t].weight;
            for (std::size_t i = 0; i < rowValues; ++i)
                sums[i] += p[i] * w;
        }
        std::uint8_t* target = out.Row(y);
        for (std::size_t i = 0; i < rowValues; ++i)
            target[i] = std::uint8_t(std::min<std::uint32_t>(255, (sums[i] + (1u << 23)) >> 24));
    }
    return out;
}

}  // namespace nemar::imaging
