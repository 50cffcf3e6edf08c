// AImage's pixel block: making, copying, addressing, filling and alpha drawing. Transforms
// (resample, rotate, depth) are in aimage_transform.cpp, files in aimage_files.cpp.
#include "qvevl/aimage.h"

#include "pfl_format.h"
#include "pixel_access.h"

#include <nemar/trace.h>

#include <algorithm>
#include <cstring>
#include <new>

NEMAR_TRACE_CHANNEL(qvevl);

namespace {

// Both settings are shared by all pictures of the process; AlphaBlt reads the mask at each draw.
DWORD g_colorMask = AImage::kNoColorMask;
int g_targetBpp = 0;

int StrideOf(int width, int bpp) {
    // Rounds a row up to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes and take 16.
    return (width * (bpp / 8) + 3) & ~3;
}

bool SizeOk(int width, int height, int bpp) {
    // The same bound as the packed forms: far inside 32 bits at 3 bytes a pixel.
    return width > 0 && height > 0 && width <= int(qvevl::kMaxSide) && height <= int(qvevl::kMaxSide) && (bpp == 16 || bpp == 24);
}

}  // namespace

AImage::AImage() = default;

AImage::AImage(int width, int height, int bpp) {
    Allocate(width, height, bpp);
}

// Wraps the caller's pixels without copying: `m_ownBits` stays empty, so the block must outlive
// this picture. Rows may be wider than the pixels need, but not narrower; refused arguments leave
// the picture without bits.
AImage::AImage(int width, int height, int bpp, void* bits, int strideBytes) {
    if (!bits || !SizeOk(width, height, bpp) || strideBytes < width * (bpp / 8))
        return;
    m_width = width;
    m_height = height;
    m_bpp = bpp;
    m_stride = strideBytes;
    m_bits = static_cast<BYTE*>(bits);
}

// The copy always gets memory of its own, even when `other` wraps a foreign block.
AImage::AImage(const AImage& other) : m_alpha(other.m_alpha), m_alphaPlane(other.m_alphaPlane) {
    if (!other.IsValid())
        return;
    Allocate(other.m_width, other.m_height, other.m_bpp);
    if (!IsValid())
        return;
    int rowBytes = m_width * (m_bpp / 8);
    // Copied row by row because the strides can differ: a wrapped block may have wider rows than
    // Allocate makes.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(GetImageData(0, y), other.Row(0, y), rowBytes);
}

AImage::~AImage() = default;

// The fields are set only after the memory is there, so a refused size or a failed allocation
// leaves them as they were.
void AImage::Allocate(int width, int height, int bpp) {
    if (!SizeOk(width, height, bpp))
        return;
    try {
        m_ownBits.assign(std::size_t(StrideOf(width, bpp)) * height, 0);
    } catch (const std::bad_alloc&) {
        NEMAR_ERR("AImage: no memory for %dx%d\n", width, height);
        return;
    }
    m_width = width;
    m_height = height;
    m_bpp = bpp;
    m_stride = StrideOf(width, bpp);
    m_bits = m_ownBits.data();
}

void AImage::SetColorMask(DWORD rgb) {
    g_colorMask = rgb;
}

DWORD AImage::GetColorMask() {
    return g_colorMask;
}

void AImage::SetTargetBpp(int bpp) {
    g_targetBpp = (bpp == 16 || bpp == 24) ? bpp : 0;
}

int AImage::GetTargetBpp() {
    return g_targetBpp;
}

const BYTE* AImage::Row(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    // Colour rows are stored bottom-up: in a picture 10 high, y = 9 is at the start of the block
    // and y = 0 is nine strides in.
    return m_bits + std::size_t(m_height - 1 - y) * m_stride + std::size_t(x) * (m_bpp / 8);
}

BYTE* AImage::GetImageData(int x, int y) const {
    // The caller may write through the pointer, so the remembered answer of HoldsColour is
    // dropped. Code that only reads should use Row, which keeps it; a writer should fetch the
    // pointer again after any HoldsColour call.
    m_holdsColour = Known::Nothing;
    return const_cast<BYTE*>(Row(x, y));
}

bool AImage::HoldsColour(DWORD rgb) const {
    // Remembers the answer for one colour, so repeated draws with the same mask skip the scan. The
    // scan stops at the end of the first row with a match, not at the pixel.
    if (m_holdsColour == Known::Nothing || m_checkedColour != rgb) {
        bool holds = false;
        for (int y = 0; y < m_height && !holds; ++y) {
            const BYTE* p = Row(0, y);
            for (int x = 0; x < m_width; ++x, p += m_bpp / 8)
                holds |= qvevl::ReadPixel(p, m_bpp) == rgb;
        }
        m_holdsColour = holds ? Known::Holds : Known::HoldsNot;
        m_checkedColour = rgb;
    }
    return m_holdsColour == Known::Holds;
}

void AImage::SetAlpha(int alpha) {
    m_alpha = std::clamp(alpha, 0, 255);
}

BYTE* AImage::GetAlphaData(int x, int y) const {
    if (m_alphaPlane.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    // Unlike the colour rows, the alpha plane runs top-down with one byte a pixel and no padding:
    // at width 10, (3, 2) is byte 23.
    return const_cast<BYTE*>(m_alphaPlane.data()) + std::size_t(y) * m_width + x;
}

bool AImage::SetAlphaChannel(std::vector<BYTE> plane) {
    // An empty plane is accepted and removes the alpha channel; any other must have exactly width
    // x height bytes.
    if (!IsValid() || (!plane.empty() && plane.size() != std::size_t(m_width) * m_height))
        return false;
    m_alphaPlane = std::move(plane);
    return true;
}

DWORD AImage::GetPixel(int x, int y) const {
    const BYTE* p = Row(x, y);
    // Outside the picture the result is 0, the same as for a black pixel.
    return p ? qvevl::ReadPixel(p, m_bpp) : 0;
}

void AImage::SetPixel(int x, int y, DWORD rgb) {
    if (BYTE* p = GetImageData(x, y))
        qvevl::WritePixel(p, m_bpp, rgb);
}

void AImage::Clear(DWORD rgb) {
    // Fills colours only; the alpha plane and the picture alpha stay as they are.
    FillRect(0, 0, m_width, m_height, rgb, 255);
}

void AImage::FillRect(int x, int y, int width, int height, DWORD rgb, int alpha) {
    // Clips to the picture: x = -5 with width 20 fills columns 0 to 14.
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, m_width), bottom = std::min(y + height, m_height);
    if (!IsValid() || left >= right || top >= bottom || alpha <= 0)
        return;
    int pixelBytes = m_bpp / 8;
    if (alpha >= 255) {
        // One row filled pixel by pixel, then copied: a clear costs about a memcpy.
        BYTE* first = GetImageData(left, top);
        for (int col = left; col < right; ++col)
            qvevl::WritePixel(first + (col - left) * pixelBytes, m_bpp, rgb);
        // Copies only the rectangle's own bytes, leaving pixels to its right and the row padding
        // alone.
        for (int row = top + 1; row < bottom; ++row)
            std::memcpy(GetImageData(left, row), first, std::size_t(right - left) * pixelBytes);
        return;
    }
    // A translucent fill depends on what is already there, so every pixel is read, blended and
    // written back.
    for (int row = top; row < bottom; ++row) {
        BYTE* p = GetImageData(left, row);
        for (int col = left; col < right; ++col, p += pixelBytes)
            qvevl::WritePixel(p, m_bpp,
                              qvevl::BlendRgb(rgb, qvevl::ReadPixel(p, m_bpp), unsigned(alpha)));
    }
}
