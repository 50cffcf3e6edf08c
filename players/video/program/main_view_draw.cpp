// CMainView's own drawing: the video area (logo, picture key colour, full-screen strips and
// overlay), the progress bar and the two digit displays. Each is composed off screen and
// copied in one BitBlt, so the picture under the key colour never flickers.
#include "main_view.h"

#include "app_state.h"
#include "caption_area.h"
#include "time_digits.h"

#include "device/outlined_text.h"
#include "engine/media_player.h"
#include "skin/kit_strings.h"
#include "skin/skin_manager.h"

#include <nm_taskbar.h>

namespace cinora {

namespace {

constexpr COLORREF kEmptyArea = RGB(61, 61, 61);
constexpr COLORREF kVideoSettingsKeyColour = RGB(16, 0, 16);
constexpr COLORREF kDigitBack = RGB(193, 193, 193);
constexpr COLORREF kNameColour = RGB(224, 191, 155);
constexpr POINT kPositionDigits{66, 298};
constexpr POINT kDurationDigits{329, 298};
constexpr int kDigitsWidth = 105;
// The text controls whose fonts the view's own texts take.
constexpr int kTitleFont = 554, kVolumeFont = 238, kOverlayFont = 775;

// A memory DC with a bitmap compatible with the window's, released in reverse order.
class BackBuffer {
public:
    // The bitmap is made from the window's DC, not from m_dc: a new memory DC holds a monochrome
    // bitmap, and one compatible with it would lose the colours.
    BackBuffer(HWND window, int width, int height)
        : m_window(window), m_windowDc(GetDC(window)), m_dc(CreateCompatibleDC(m_windowDc)),
          m_bitmap(CreateCompatibleBitmap(m_windowDc, width, height)),
          m_old(SelectObject(m_dc, m_bitmap)) {}
    ~BackBuffer() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        ReleaseDC(m_window, m_windowDc);
    }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    HDC Dc() const { return m_dc; }
    HDC WindowDc() const { return m_windowDc; }

private:
    // Members are initialised in the order declared here, and each handle needs those above it, so
    // this order must stay.
    HWND m_window;
    HDC m_windowDc;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A text in the font of the skin's text control `id` (nothing without one), over an edge.
void DrawControlText(const skin::CSkinStore& store, HDC dc, int id, const std::u16string& text,
                     RECT box, UINT format, COLORREF colour, COLORREF edge) {
    // The font belongs to the skin's store; it is only selected for the drawing and must not be
    // deleted here.
    skin::SkinControlInfo info;
    HFONT font = nullptr;
    if (!store.FindTextControl(id, skin::SkinList::All, &info, &font) || !font)
        return;
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX keeps an "&" in a file name as a character instead of an underline mark.
    DrawTextOutlined(dc, text.c_str(), &box, format | DT_NOPREFIX, edge, colour, FALSE);
    SelectObject(dc, old);
}

// Pages 20 to 24 are not in the Page enum and have frame sizes of their own; every page not named
// here gets the small rectangle.
RECT VideoRectOf(int page) {
    switch (page) {
    case kPageFull:
    case kPageFullMenu:
        return {0, 0, 800, 480};
    case 20:
    case 22:
        return {0, 0, 720, 480};
    case 21:
        return {0, 0, 720, 576};
    case 23:
        return {0, 0, 1280, 720};
    case 24:
        return {0, 0, 1920, 1080};
    default:
        return kSmallVideoRect;
    }
}

}  // namespace

// Does nothing during a thumb drag or a seek, so the player's own position does not overwrite what
// those show. Otherwise it settles on one position and duration and hands the same pair to the
// video area and, on windowed pages, to the bar and digits.
void CMainView::RefreshDisplay(bool reset) {
    if (m_env.state->thumbDrag || m_env.state->seeking)
        return;
    int position = PlayerPosition();
    int duration = PlayerDuration();
    if (position < 0)
        reset = true;
    // With nothing playing and the player reporting 0 of 0, the last known values are shown, so
    // the display does not fall back to zero.
    if (!reset && m_env.state->lastDuration != 0 && !IsPlayingOrPaused() && position == 0 &&
        duration == 0) {
        position = static_cast<int>(m_env.state->lastPosition);
        duration = static_cast<int>(m_env.state->lastDuration);
    }
    // 0 of 100 stands for an empty bar and keeps the total from being zero.
    if (reset) {
        position = 0;
        duration = 100;
    }
    DrawVideoArea(position, duration, reset);
    if (IsWindowedPage())
        UpdateProgress(position, duration, reset);
}

void CMainView::ResetDisplay() {
    SetTitle(true, true);
    RefreshDisplay(true);
    // Carries out a pending paint now instead of when the message queue gets to it.
    if (IsWindowedPage())
        UpdateWindow(m_env.window);
}

void CMainView::UpdateProgress(int position, int duration, bool reset) {
    const ABMarks& ab = m_env.state->ab;
    auto* skin = m_env.skin;
    // A file that is playing or paused but cannot be sought gets the fixed bar, and this outranks
    // the A-B thumbs below.
    const bool fixedBar = IsPlayingOrPaused() && !Seekable();
    int thumb = 1862;
    int fill = 186;
    if (fixedBar) {
        thumb = 1872;
        fill = 187;
    } else if (ab.mode == 1) {
        thumb = 1882;
    } else if (ab.mode == 2) {
        thumb = 1883;
    }
    skin->ShowHideControl(186, !fixedBar, false);
    skin->ShowHideControl(187, fixedBar, false);
    // Exactly one of the four thumbs is left visible; the others are hidden before the ratio is
    // set.
    for (int id : {1862, 1872, 1882, 1883})
        skin->ShowHideControl(id, id == thumb, id == thumb);
    // Only mode 2 has a B mark to end at; in mode 1 the range from A grows with the position.
    const int end = ab.mode == 2 ? ab.bSeconds : position;
    skin->SetBarRatio(185, fill, 188, 189, thumb, position, duration, ab.aSeconds, end, ab.mode,
                      true);
    HDC dc = GetDC(m_env.window);
    DrawTimeDigits(dc, position, reset, true);
    DrawTimeDigits(dc, duration, reset, false);
    ReleaseDC(m_env.window, dc);
}

void CMainView::DrawTimeDigits(HDC dc, int seconds, bool reset, bool position) {
    HBITMAP strip =
        m_env.state->bitmaps[position ? kBitmapPositionDigits : kBitmapDurationDigits];
    BackBuffer buffer(m_env.window, kDigitsWidth, kDigitHeight);
    Fill(buffer.Dc(), RECT{0, 0, kDigitsWidth, kDigitHeight}, kDigitBack);
    // Without the digit strip the plain background is still copied, which wipes the former digits.
    if (strip) {
        HDC stripDc = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(stripDc, strip);
        const auto glyphs = TimeGlyphs(seconds, reset);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            // Source and target have the same size, so nothing is scaled; the magenta pixels of
            // the strip are left out and show the grey behind.
            TransparentBlt(buffer.Dc(), kDigitPlaceX[i], 0, glyphs[i].width, kDigitHeight,
                           stripDc, glyphs[i].sourceX, 0, glyphs[i].width, kDigitHeight,
                           RGB(255, 0, 255));
        }
        // The strip is shared through the state and a bitmap can be in only one DC at a time, so
        // it must be released before the next drawing.
        SelectObject(stripDc, old);
        DeleteDC(stripDc);
    }
    const POINT at = position ? kPositionDigits : kDurationDigits;
    BitBlt(dc, at.x, at.y, kDigitsWidth, kDigitHeight, buffer.Dc(), 0, 0, SRCCOPY);
    const RECT drawn{at.x, at.y, at.x + kDigitsWidth, at.y + kDigitHeight};
    // What was just drawn is current, so it is taken out of the window's update region.
    ValidateRect(m_env.window, &drawn);
}

// Builds the area in layers, each over the one before: the ground with logo or key colour, the
// texts, the overlay controls and task bar, the progress bar, and the captions on top. The window
// sees only the finished buffer. A reset leaves out the name, speed, bar and captions of page 7,
// as they belong to a loaded file.
void CMainView::DrawVideoArea(int position, int duration, bool reset) {
    const int page = CurrentPage();
    const RECT area = VideoRectOf(page);
    const int width = area.right - area.left, height = area.bottom - area.top;
    BackBuffer buffer(m_env.window, width, height);
    HDC dc = buffer.Dc();
    const RECT local{0, 0, width, height};
    if (!m_env.state->videoShown) {
        Fill(dc, local, kEmptyArea);
        if (HBITMAP logo = m_env.state->bitmaps[kBitmapLogo]) {
            BITMAP info{};
            GetObjectW(logo, sizeof(info), &info);
            HDC logoDc = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(logoDc, logo);
            // Centres the logo: in the small area of 388 x 256 a logo of 200 x 100 lands at 94,
            // 78.
            BitBlt(dc, (width - info.bmWidth) / 2, (height - info.bmHeight) / 2, info.bmWidth,
                   info.bmHeight, logoDc, 0, 0, SRCCOPY);
            SelectObject(logoDc, old);
            DeleteDC(logoDc);
        }
    } else {
        Fill(dc, local, kVideoSettingsKeyColour);
    }
    if (page == kPageFull)
        DrawTopStrip(dc);
    if (page == kPageFullMenu) {
        if (!reset) {
            const auto& store = m_env.skin->Store();
            DrawControlText(store, dc, kTitleFont, skin::GetFileNameFromPath(LoadedPath()),
                            RECT{66, 10, 734, 28}, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS,
                            kNameColour, RGB(0, 0, 0));
            DrawControlText(store, dc, kTitleFont, m_menu->GetSpeedText(), RECT{66, 28, 106, 46},
                            DT_LEFT | DT_SINGLELINE, kNameColour, RGB(0, 0, 0));
        }
        m_env.skin->DrawOverlayControls(buffer.WindowDc(), dc);
        TaskBarPaint(buffer.WindowDc(), dc, &local);
        if (!reset)
            DrawOverlayProgress(dc, position, duration);
    }
    if (!reset)
        DrawCaptions(buffer.WindowDc(), dc);
    BitBlt(buffer.WindowDc(), area.left, area.top, width, height, dc, 0, 0, SRCCOPY);
    ValidateRect(m_env.window, &area);
}

void CMainView::DrawTopStrip(HDC dc) {
    const VideoAppState& state = *m_env.state;
    SetBkMode(dc, TRANSPARENT);
    if (state.volumeDisplay && state.bitmaps[kBitmapVolume]) {
        // The strip has four cells, 49 pixels apart: mute adds two and output 2 adds one, so muted
        // on output 2 is cell 3, read from x = 147.
        const int cell = (state.mute ? 2 : 0) + (state.output == 2 ? 1 : 0);
        HDC iconDc = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(iconDc, state.bitmaps[kBitmapVolume]);
        BitBlt(dc, 752, 0, 48, 23, iconDc, cell * 49, 0, SRCCOPY);
        SelectObject(iconDc, old);
        DeleteDC(iconDc);
        // Twelve characters hold any 32-bit number: ten digits, a sign and the closing NUL.
        WCHAR volume[12];
        wsprintfW(volume, u"%d", static_cast<int>(state.volume));
        RECT box{776, 1, 797, 23};
        skin::SkinControlInfo info;
        HFONT font = nullptr;
        if (m_env.skin->Store().FindTextControl(kVolumeFont, skin::SkinList::All, &info, &font) &&
            font) {
            HGDIOBJ old = SelectObject(dc, font);
            SetTextColor(dc, RGB(101, 81, 76));
            DrawTextW(dc, volume, -1, &box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
            SelectObject(dc, old);
        }
    }
    // With the volume shown the name ends at x = 740, clear of the icon at 752; without it the
    // name may run to 800.
    if (state.fileNameDisplay) {
        DrawControlText(m_env.skin->Store(), dc, kTitleFont, skin::GetFileNameFromPath(LoadedPath()),
                        RECT{20, 10, 20 + (state.volumeDisplay ? 720 : 780), 28},
                        DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS, kNameColour, RGB(0, 0, 0));
    }
}

void CMainView::DrawOverlayProgress(HDC dc, int position, int duration) {
    // The duration is the divisor of each position below, so an unknown or zero length draws no
    // bar at all.
    if (duration <= 0)
        return;
    const ABMarks& ab = m_env.state->ab;
    const bool seekable = Seekable();
    // The track is 520 pixels wide from x = 140: 1800 of 7200 seconds gives 130, so the fill ends
    // at 270. The product is taken in 64 bits so that a large position cannot overflow.
    const int fillEnd = 140 + static_cast<int>(static_cast<long long>(position) * 520 / duration);
    Fill(dc, RECT{138, 388, 662, 399}, RGB(52, 52, 52));
    Fill(dc, RECT{140, 390, fillEnd, 397}, seekable ? RGB(187, 57, 83) : RGB(148, 148, 148));
    const COLORREF markColour = ab.mode == 1 ? RGB(173, 166, 134) : RGB(65, 159, 220);
    if (ab.mode != 0) {
        // The marked range is painted over the fill. With A at 600 of 7200 it starts at 140 + 43 =
        // 183, and it ends at the fill's end in mode 1 or at B in mode 2.
        const int from = 140 + static_cast<int>(static_cast<long long>(ab.aSeconds) * 520 / duration);
        const int to = ab.mode == 1
                           ? fillEnd
                           : 140 + static_cast<int>(static_cast<long long>(ab.bSeconds) * 520 /
                                                    duration);
        Fill(dc, RECT{from, 390, to, 397}, markColour);
    }
    if (IsPlayingOrPaused()) {
        const COLORREF thumb = !seekable ? RGB(148, 148, 148)
                               : ab.mode != 0 ? markColour
                                              : RGB(187, 57, 83);
        Fill(dc, RECT{fillEnd - 2, 373, fillEnd + 2, 414}, thumb);
        // The touch area is 44 pixels wide round a thumb of 4, and it is stored at each drawing so
        // that it moves along: for a fill ending at 270 it spans 248 to 292.
        m_env.state->thumbHit = RECT{fillEnd - 22, 373, fillEnd + 22, 414};
    }
    const auto& store = m_env.skin->Store();
    DrawControlText(store, dc, kOverlayFont, FormatTime(position), RECT{138, 418, 238, 448},
                    DT_LEFT | DT_SINGLELINE, RGB(255, 255, 255), RGB(106, 94, 80));
    DrawControlText(store, dc, kOverlayFont, FormatTime(duration), RECT{562, 418, 662, 448},
                    DT_RIGHT | DT_SINGLELINE, RGB(255, 255, 255), RGB(106, 94, 80));
}

void CMainView::RefreshOverlayProgress() {
    if (CurrentPage() != kPageFullMenu)
        return;
    // The bar is a layer of the composed video area, so the whole area is drawn again to move it.
    RefreshDisplay(false);
}

void CMainView::DrawCaptions(HDC targetDc, HDC memoryDc) {
    MediaPlayer& player = *m_env.player;
    if (m_env.state->thumbDrag || m_env.state->seeking || !player.Captions().Loaded() ||
        !player.CaptionsEnabled())
        return;
    const int page = CurrentPage();
    const RECT video = VideoRectOf(page);
    // The placement is in window coordinates, which suits drawing straight to the window; for the
    // back buffer the area's origin is subtracted, 56 and 28 on the small pages.
    CaptionPlacement place = CaptionPlacementOf(page, video);
    if (memoryDc) {
        // The back buffer covers the video area from its own origin, and it was just filled:
        // the caption due is drawn again even when it has not changed since the last tick.
        OffsetRect(&place.rect, -video.left, -video.top);
        player.Captions().ResetCache();
    }
    player.DrawCaption(targetDc, memoryDc, place.rect, place.captionFont, place.overlay);
}

void CMainView::PaintPage(HDC memoryDc, const RECT* update) {
    const int page = CurrentPage();
    // The documents page belongs to the list panel only while m_documentMode is 0.
    if (page == kPageSmall || page == kPageFiles || page == kPageBookmarks ||
        (page == kPageDocuments && m_documentMode == 0)) {
        // This WM_PAINT is a direct call with its own use of the parameters: the memory DC and the
        // update rectangle.
        m_lists->WndProc(m_env.window, WM_PAINT, reinterpret_cast<WPARAM>(memoryDc),
                         reinterpret_cast<LPARAM>(update));
    } else if (page == kPageSettings && memoryDc) {
        m_menu->Paint(memoryDc);
    }
    // The task bar is painted on every page and after the page's content, so it lies on top.
    HDC windowDc = GetDC(m_env.window);
    TaskBarPaint(windowDc, memoryDc, update);
    ReleaseDC(m_env.window, windowDc);
}

}  // namespace cinora
