// The demonstration pictures: one row per picture says its size, its shape and colours and how
// it is drawn (colour key, alpha or plain); the pixels are computed from that when the program
// starts.
#include "demo_artwork.h"

#include <nemar/gdi_owners.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace uikitdemo {

namespace {

// Computes small pictures pixel by pixel into 32-bit bitmaps and hands them out as images ready to
// draw. Create walks kPictures and fills each bitmap through PixelOf, where the shape selects the
// formula; Image later turns the row's mode into a colour key or an alpha flag. Shape and mode
// therefore have to agree in a row: SoftBox and Disc give premultiplied pixels for Alpha, while
// the outlined shapes fill their outside with the key colour. DemoArtwork owns the bitmaps, so an
// image must not be used after it is destroyed.
enum class Shape { RoundedBox, Ring, Dot, SoftBox, Diamond, Disc, Gradient };
enum class Mode { Keyed, Alpha, Plain };

struct PictureSpec {
    Picture picture;
    int width, height;
    Shape shape;
    std::uint32_t fill;    // 0xRRGGBB
    // 0 leaves a Ring without its inner mark, as in RadioOff.
    std::uint32_t second;  // border, mark or the gradient's end colour
    Mode mode;
};

const PictureSpec kPictures[] = {
    {Picture::ButtonNormal, 160, 56, Shape::RoundedBox, 0x3C5A82, 0x8CB4E6, Mode::Keyed},
    {Picture::ButtonPressed, 160, 56, Shape::RoundedBox, 0xD2782D, 0xFFC88C, Mode::Keyed},
    {Picture::ButtonDisabled, 160, 56, Shape::RoundedBox, 0x3C3C3C, 0x5A5A5A, Mode::Keyed},
    {Picture::ToggleOn, 56, 56, Shape::Dot, 0x32B45A, 0xE6FFE6, Mode::Keyed},
    {Picture::ToggleOff, 56, 56, Shape::Dot, 0x505050, 0x8C8C8C, Mode::Keyed},
    {Picture::RadioOn, 56, 56, Shape::Ring, 0xF0F0F0, 0x3296F0, Mode::Keyed},
    {Picture::RadioOff, 56, 56, Shape::Ring, 0xF0F0F0, 0, Mode::Keyed},
    {Picture::Thumb, 24, 36, Shape::SoftBox, 0xF5F5F5, 0, Mode::Alpha},
    {Picture::Diamond, 64, 64, Shape::Diamond, 0xFFD232, 0, Mode::Keyed},
    {Picture::Disc, 64, 64, Shape::Disc, 0x3278FF, 0, Mode::Alpha},
    {Picture::Gradient, 8, 1, Shape::Gradient, 0xDC3232, 0x3232DC, Mode::Plain},
};

// Checks only the number of rows. Their order must follow Picture too, because Image uses the
// picture as the index.
static_assert(std::size(kPictures) == static_cast<size_t>(Picture::Count));

// Has to be the same colour as kArtworkKey. Red and blue are equal, so it reads the same as
// 0xRRGGBB and as a COLORREF.
constexpr std::uint32_t kKeyPixel = 0xFF00FF;

std::uint32_t Opaque(std::uint32_t rgb) {
    return 0xFF000000u | rgb;
}

// Colour times coverage, premultiplied as AlphaBlend expects.
std::uint32_t Premultiplied(std::uint32_t rgb, double coverage) {
    // Scales one channel in place, rounding to nearest: 0xF5 at coverage 0.5 gives 123, with an
    // alpha of 128.
    auto scale = [&](int shift) {
        return static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * coverage + 0.5) << shift;
    };
    auto alpha = static_cast<std::uint32_t>(255 * coverage + 0.5);
    return (alpha << 24) | scale(16) | scale(8) | scale(0);
}

// Distance outside a box with rounded corners of radius r (negative inside).
double RoundedBoxDistance(double x, double y, double w, double h, double r) {
    // Measures from the box shrunk by r, then takes r off again. In a 160x56 box with r 12, the
    // point (0.5, 0.5) has dx and dy of 11.5 and lies about 4.3 outside, so the corner is cut;
    // (80.5, 0.5) gives -0.5, just inside.
    double dx = std::fabs(x - w / 2) - (w / 2 - r);
    double dy = std::fabs(y - h / 2) - (h / 2 - r);
    double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0) - r;
}

std::uint32_t PixelOf(const PictureSpec& spec, int px, int py) {
    // Samples at the pixel's centre, which keeps the shapes symmetrical.
    double x = px + 0.5, y = py + 0.5, w = spec.width, h = spec.height;
    double cx = w / 2, cy = h / 2;
    double radius = std::hypot(x - cx, y - cy);
    switch (spec.shape) {
        case Shape::RoundedBox: {
            double d = RoundedBoxDistance(x, y, w, h, 12);
            if (d > 0)
                return kKeyPixel;
            // The outermost 3 pixels inside the edge form the border.
            return Opaque(d > -3 ? spec.second : spec.fill);
        }
        case Shape::Dot:
            // At width 56 the dot has radius 24, its outer 4 pixels in the second colour.
            if (radius > w / 2 - 4)
                return kKeyPixel;
            return Opaque(radius > w / 2 - 8 ? spec.second : spec.fill);
        case Shape::Ring:
            // At width 56 the ring covers radius 16 to 20 and the mark lies within 14; the gap
            // between them stays transparent.
            if (radius > w / 2 - 8)
                return kKeyPixel;
            if (radius > w / 2 - 12)
                return Opaque(spec.fill);
            return spec.second && radius < w / 4 ? Opaque(spec.second) : kKeyPixel;
        case Shape::SoftBox: {
            double d = RoundedBoxDistance(x, y, w, h, 8);
            // Coverage falls from 1 to 0 across one pixel around the edge and is 0.5 exactly on
            // it.
            return Premultiplied(spec.fill, std::clamp(0.5 - d, 0.0, 1.0));
        }
        case Shape::Diamond:
            return std::fabs(x - cx) + std::fabs(y - cy) < w / 2 - 2 ? Opaque(spec.fill)
                                                                     : kKeyPixel;
        case Shape::Disc:
            // Fades evenly from the centre: full at radius 0, half at 16 and nothing at 32 for the
            // 64-pixel disc.
            return Premultiplied(spec.fill, std::clamp(1.0 - radius / (w / 2), 0.0, 1.0));
        case Shape::Gradient: {
            // x - 0.5 is the column number again, so 8 columns run from t = 0 to 7/7 and both end
            // colours are met exactly. The maximum avoids dividing by zero at width 1.
            double t = (x - 0.5) / std::max(w - 1, 1.0);
            auto mix = [&](int shift) {
                double a = (spec.fill >> shift) & 0xFF, b = (spec.second >> shift) & 0xFF;
                return static_cast<std::uint32_t>(a + (b - a) * t + 0.5) << shift;
            };
            return 0xFF000000u | mix(16) | mix(8) | mix(0);
        }
    }
    return kKeyPixel;
}

}  // namespace

DemoArtwork::~DemoArtwork() {
    for (UIBITMAP& bitmap : m_bitmaps)
        if (bitmap.bitmap)
            DeleteObject(bitmap.bitmap);
}

bool DemoArtwork::Create() {
    bool all = true;
    nemar::WindowDC screen(nullptr);
    for (const PictureSpec& spec : kPictures) {
        int index = static_cast<int>(spec.picture);
        // Kept in a member because holder.info points to it after this function has returned.
        BITMAPINFO& info = m_infos[index];
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = spec.width;
        // Row 0 is then the top one, and 32-bit rows need no padding, so y * width + x addresses
        // the pixel.
        info.bmiHeader.biHeight = -spec.height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        UIBITMAP& holder = m_bitmaps[index];
        holder.bitmap =
            CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &holder.bits, nullptr, 0);
        if (!holder.bitmap) {
            // One failure makes the result false, but the remaining pictures are still made.
            all = false;
            continue;
        }
        holder.info = &info;
        auto* pixels = static_cast<std::uint32_t*>(holder.bits);
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x)
                pixels[y * spec.width + x] = PixelOf(spec, x, y);
    }
    return all;
}

UIIMAGE DemoArtwork::Image(Picture picture, bool stretch) {
    const PictureSpec& spec = kPictures[static_cast<int>(picture)];
    UIIMAGE image{Bitmap(picture), 0, 0, spec.width, spec.height, SRCCOPY, kUiNoColor, 0, 0};
    if (spec.mode == Mode::Keyed)
        image.transparent = kArtworkKey;
    if (spec.mode == Mode::Alpha)
        image.alpha = 1;
    image.stretch = stretch ? 1 : 0;
    return image;
}

}  // namespace uikitdemo
