// What the USB screen draws (see tether_screen.h).
#include "tether_screen.h"

#include "device/drawing_helpers.h"

namespace tethermode {

namespace {

// Draws the screen's two full pictures and its one-pixel busy line on whatever device context the
// window hands in. Load has to come first, since it stores the instance and model that the end
// picture is chosen by and keeps the bitmaps needed on repeated paints. The end picture's own
// artwork is loaded while drawing and freed again. PrepareEndPicture composes it off screen; if
// that bitmap cannot be made, CopyEndPicture draws the same picture directly.
constexpr COLORREF kBackground = RGB(0xC1, 0xC1, 0xC1);
constexpr int kConnectedBitmap = 112;
constexpr int kCaptionBitmap = 102;
constexpr int kSegmentBitmap = 101;
constexpr int kEndBitmap = 106;
constexpr int kEndBitmapK5 = 122;
constexpr int kEndBitmapK1S = 123;
constexpr int kMakerBitmap = 124;

constexpr int kLineLeft = 345;
constexpr int kLineTop = 356;

// Copies width x height from the top-left of a bitmap resource, or from a loaded bitmap.
void Blit(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    if (!bitmap)
        return;
    nemar::UniqueDC source(CreateCompatibleDC(dc));
    // Declared after the DC, so it is destroyed before it.
    nemar::ObjectSelection selection(source.get(), bitmap);
    BitBlt(dc, x, y, width, height, source.get(), 0, 0, SRCCOPY);
}

void BlitResource(HDC dc, HINSTANCE instance, int id, int x, int y, int width, int height) {
    nemar::UniqueBitmap bitmap(LoadBitmapW(instance, MAKEINTRESOURCEW(id)));
    Blit(dc, bitmap.get(), x, y, width, height);
}

void FillBackground(HDC dc) {
    RECT all = {0, 0, kScreenWidth, kScreenHeight};
    FillRectColor(dc, &all, FALSE, 0, kBackground);
}

}  // namespace

void TetherScreen::Load(HINSTANCE instance, DWORD productId) {
    m_instance = instance;
    m_productId = productId;
    m_connected.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kConnectedBitmap)));
    m_caption.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kCaptionBitmap)));
    m_segment.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kSegmentBitmap)));
}

void TetherScreen::PrepareEndPicture(HDC dc) {
    // Made from the window's DC and not from the memory DC below: a new memory DC holds a
    // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
    m_endPicture.reset(CreateCompatibleBitmap(dc, kScreenWidth, kScreenHeight));
    if (!m_endPicture)
        return;
    nemar::UniqueDC memory(CreateCompatibleDC(dc));
    nemar::ObjectSelection selection(memory.get(), m_endPicture.get());
    DrawEndPicture(memory.get());
}

void TetherScreen::DrawEndPicture(HDC dc) const {
    FillBackground(dc);
    // Two models have artwork of their own, with its own place and size; all others share the
    // default. The maker's bitmap is added for each of them.
    if (m_productId == 8711)
        BlitResource(dc, m_instance, kEndBitmapK5, 258, 93, 158, 42);
    else if (m_productId == 8713)
        BlitResource(dc, m_instance, kEndBitmapK1S, 536, 252, 169, 155);
    else
        BlitResource(dc, m_instance, kEndBitmap, 258, 93, 283, 259);
    BlitResource(dc, m_instance, kMakerBitmap, 670, 460, 121, 13);
}

void TetherScreen::PaintConnected(HDC dc) const {
    FillBackground(dc);
    Blit(dc, m_connected.get(), 258, 93, 299, 233);
    // The caption starts where the picture ends, at 93 + 233 = 326, and runs to 367. The busy line
    // at y 356 lies inside it, so the line must be painted afterwards.
    Blit(dc, m_caption.get(), 258, 326, 299, 41);
}

void TetherScreen::PaintBusyLine(HDC dc, const BusyLine& line) const {
    RECT track = {kLineLeft, kLineTop, kLineLeft + BusyLine::kLength, kLineTop + 1};
    // Whitening the whole track, x 345 up to 453, removes the previous segment, so a tick needs no
    // repaint of the picture.
    FillRectColor(dc, &track, FALSE, 0, RGB(255, 255, 255));
    int width = line.Right() - line.Left();
    // The width is 0 on the tick where the segment starts again, which leaves just the white
    // track.
    if (width <= 0 || !m_segment)
        return;
    nemar::UniqueDC source(CreateCompatibleDC(dc));
    nemar::ObjectSelection selection(source.get(), m_segment.get());
    // Stretches the artwork's top-left pixel over the segment: [88, 108) becomes 20 pixels from x
    // = 433.
    StretchBlt(dc, kLineLeft + line.Left(), kLineTop, width, 1, source.get(), 0, 0, 1, 1, SRCCOPY);
}

void TetherScreen::CopyEndPicture(HDC dc) const {
    if (m_endPicture) {
        Blit(dc, m_endPicture.get(), 0, 0, kScreenWidth, kScreenHeight);
        return;
    }
    DrawEndPicture(dc);
}

}  // namespace tethermode
