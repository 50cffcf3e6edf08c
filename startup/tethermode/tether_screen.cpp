// What the USB screen draws (see tether_screen.h).
#include "tether_screen.h"

#include "device/drawing_helpers.h"

namespace tethermode {

namespace {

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
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

void BlitResource(HDC dc, HINSTANCE instance, int id, int x, int y, int width, int height) {
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(id));
    Blit(dc, bitmap, x, y, width, height);
    if (bitmap)
        DeleteObject(bitmap);
}

void FillBackground(HDC dc) {
    RECT all = {0, 0, kScreenWidth, kScreenHeight};
    FillRectColor(dc, &all, FALSE, 0, kBackground);
}

}  // namespace

TetherScreen::~TetherScreen() {
    for (HBITMAP bitmap : {m_connected, m_caption, m_segment, m_endPicture}) {
        if (bitmap)
            DeleteObject(bitmap);
    }
}

void TetherScreen::Load(HINSTANCE instance, DWORD productId) {
    m_instance = instance;
    m_productId = productId;
    m_connected = LoadBitmapW(instance, MAKEINTRESOURCEW(kConnectedBitmap));
    m_caption = LoadBitmapW(instance, MAKEINTRESOURCEW(kCaptionBitmap));
    m_segment = LoadBitmapW(instance, MAKEINTRESOURCEW(kSegmentBitmap));
}

void TetherScreen::PrepareEndPicture(HDC dc) {
    m_endPicture = CreateCompatibleBitmap(dc, kScreenWidth, kScreenHeight);
    if (!m_endPicture)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, m_endPicture);
    DrawEndPicture(memory);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void TetherScreen::DrawEndPicture(HDC dc) const {
    FillBackground(dc);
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
    Blit(dc, m_connected, 258, 93, 299, 233);
    Blit(dc, m_caption, 258, 326, 299, 41);
}

void TetherScreen::PaintBusyLine(HDC dc, const BusyLine& line) const {
    RECT track = {kLineLeft, kLineTop, kLineLeft + BusyLine::kLength, kLineTop + 1};
    FillRectColor(dc, &track, FALSE, 0, RGB(255, 255, 255));
    int width = line.Right() - line.Left();
    if (width <= 0 || !m_segment)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, m_segment);
    StretchBlt(dc, kLineLeft + line.Left(), kLineTop, width, 1, source, 0, 0, 1, 1, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

void TetherScreen::CopyEndPicture(HDC dc) const {
    if (m_endPicture) {
        Blit(dc, m_endPicture, 0, 0, kScreenWidth, kScreenHeight);
        return;
    }
    DrawEndPicture(dc);
}

}  // namespace tethermode
