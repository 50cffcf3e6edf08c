// AImage's transforms into new pictures: Resample (area average where a side shrinks, bilinear
// where it grows, one side after the other), Rotate by quarter and half turns, and ChangeBpp.
// The alpha plane and the picture alpha follow the pixels.
#include "qvevl/aimage.h"

#include "pixel_access.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// A picture as four planes of doubles (blue, green, red, alpha) for the resampling passes.
struct Planes {
    int width = 0;
    int height = 0;
    std::vector<double> values;  // (y * width + x) * 4 + channel
    double& At(int x, int y, int c) { return values[(std::size_t(y) * width + x) * 4 + c]; }
};

Planes ToPlanes(const AImage& image) {
    Planes p{image.GetWidth(), image.GetHeight(), {}};
    p.values.resize(std::size_t(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            DWORD rgb = image.GetPixel(x, y);
            const BYTE* a = image.GetAlphaData(x, y);
            p.At(x, y, 0) = rgb & 0xFF;
            p.At(x, y, 1) = rgb >> 8 & 0xFF;
            p.At(x, y, 2) = rgb >> 16 & 0xFF;
            p.At(x, y, 3) = a ? *a : 255;
        }
    return p;
}

// Weights of the source samples that make target sample j of a side going from n to m.
struct Tap {
    int index;
    double weight;
};

std::vector<Tap> TapsOf(int j, int n, int m) {
    std::vector<Tap> taps;
    double scale = double(n) / m;
    if (m <= n) {
        // Area average: the source span [j * scale, (j + 1) * scale), partial samples weighed
        // by how much of them it covers.
        double start = j * scale, end = (j + 1) * scale;
        for (int i = int(start); i < n && i < end; ++i) {
            double cover = std::min(end, i + 1.0) - std::max(start, double(i));
            if (cover > 1e-9)
                taps.push_back({i, cover / scale});
        }
        return taps;
    }
    // Bilinear between the two nearest sample centres, held to the edges.
    double pos = std::clamp((j + 0.5) * scale - 0.5, 0.0, n - 1.0);
    int i0 = int(pos);
    double f = pos - i0;
    taps.push_back({i0, 1.0 - f});
    if (f > 0 && i0 + 1 < n)
        taps.push_back({i0 + 1, f});
    return taps;
}

Planes ResampleWidth(Planes& in, int width) {
    Planes out{width, in.height, std::vector<double>(std::size_t(width) * in.height * 4)};
    for (int x = 0; x < width; ++x)
        for (const Tap& tap : TapsOf(x, in.width, width))
            for (int y = 0; y < in.height; ++y)
                for (int c = 0; c < 4; ++c)
                    out.At(x, y, c) += in.At(tap.index, y, c) * tap.weight;
    return out;
}

Planes ResampleHeight(Planes& in, int height) {
    Planes out{in.width, height, std::vector<double>(std::size_t(in.width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (const Tap& tap : TapsOf(y, in.height, height))
            for (int x = 0; x < in.width; ++x)
                for (int c = 0; c < 4; ++c)
                    out.At(x, y, c) += in.At(x, tap.index, c) * tap.weight;
    return out;
}

BYTE ToByte(double v) {
    return BYTE(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

AImage* AImage::Resample(int width, int height, int quality) const {
    if (!IsValid())
        return nullptr;
    auto result = std::unique_ptr<AImage>(new (std::nothrow) AImage(width, height, m_bpp));
    if (!result || !result->IsValid())
        return nullptr;
    Planes planes = ToPlanes(*this);
    planes = ResampleWidth(planes, width);
    planes = ResampleHeight(planes, height);
    std::vector<BYTE> alpha;
    if (HasAlphaChannel())
        alpha.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            result->SetPixel(x, y, DWORD(ToByte(planes.At(x, y, 2))) << 16 |
                                       DWORD(ToByte(planes.At(x, y, 1))) << 8 |
                                       ToByte(planes.At(x, y, 0)));
            if (!alpha.empty())
                alpha[std::size_t(y) * width + x] = ToByte(planes.At(x, y, 3));
        }
    result->SetAlphaChannel(std::move(alpha));
    result->SetAlpha(m_alpha);
    return result.release();
}

AImage* AImage::Rotate(int degrees) const {
    degrees = ((degrees % 360) + 360) % 360;
    if (!IsValid() || degrees % 90 != 0)
        return nullptr;
    bool quarter = degrees == 90 || degrees == 270;
    int width = quarter ? m_height : m_width, height = quarter ? m_width : m_height;
    auto result = std::unique_ptr<AImage>(new (std::nothrow) AImage(width, height, m_bpp));
    if (!result || !result->IsValid())
        return nullptr;
    std::vector<BYTE> alpha;
    if (HasAlphaChannel())
        alpha.resize(std::size_t(width) * height);
    // Target pixel x, y takes source pixel from(x, y); +90 turns clockwise, as the screen does.
    auto from = [&](int x, int y) -> POINT {
        switch (degrees) {
        case 90: return {y, m_height - 1 - x};
        case 180: return {m_width - 1 - x, m_height - 1 - y};
        case 270: return {m_width - 1 - y, x};
        default: return {x, y};
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            POINT p = from(x, y);
            result->SetPixel(x, y, GetPixel(p.x, p.y));
            if (!alpha.empty())
                alpha[std::size_t(y) * width + x] = *GetAlphaData(p.x, p.y);
        }
    result->SetAlphaChannel(std::move(alpha));
    result->SetAlpha(m_alpha);
    return result.release();
}

AImage* AImage::ChangeBpp(int bpp) {
    if (!IsValid() || (bpp != 16 && bpp != 24))
        return nullptr;
    if (bpp == m_bpp)
        return this;
    auto result = std::unique_ptr<AImage>(new (std::nothrow) AImage(m_width, m_height, bpp));
    if (!result || !result->IsValid())
        return nullptr;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            result->SetPixel(x, y, GetPixel(x, y));
    result->SetAlphaChannel(m_alphaPlane);
    result->SetAlpha(m_alpha);
    return result.release();
}
