// CaptionPainter: draws caption lines over the picture. The text is wrapped to the rectangle,
// centred line by line in a band at its bottom filled with the video key colour (so the video
// shows around the letters), and each line is drawn in outlined runs whose colours come from
// the markup. The band covers the lines drawn last time as well, so shorter captions erase
// longer ones without repainting the video area.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The colour through which the hardware video layer shows.
inline constexpr COLORREF kVideoKeyColor = 0x00100010;

// How a run of caption text is measured and drawn; tests record it.
class CaptionTextDrawer {
public:
    virtual ~CaptionTextDrawer() = default;
    virtual BOOL Measure(HDC dc, const std::u16string& text, SIZE* size);
    virtual void Draw(HDC dc, const std::u16string& text, RECT* rect, UINT format, COLORREF edge,
                      COLORREF colour, int width, int count);
    virtual DWORD TickCount();
};

// The band's 5-6-5 pixels for the HDMI overlay layer: pixels, place and size.
using CaptionOverlaySink =
    std::function<void(const void* pixels, int x, int y, int width, int height)>;

struct CaptionDrawRequest {
    HWND window = nullptr;
    HDC targetDc = nullptr;  // with memoryDc: the caller's double buffer
    HDC memoryDc = nullptr;
    RECT rect{};
    HFONT font = nullptr;
    int fontHeight = 0;      // pixels
    COLORREF colour = 0xFFFFFF;
    bool overlay = false;    // the band goes to the overlay sink instead of the window
};

class CaptionPainter {
public:
    virtual ~CaptionPainter() = default;

    void Draw(const CaptionDrawRequest& request, const std::u16string& text);

    // Draws one wrapped line, consuming markup (the whole caption's markup text) from its
    // front as far as the line reaches; rect's left edge moves with each run.
    void DrawMarkupLine(HDC dc, std::u16string line, std::u16string& markup, RECT* rect,
                        std::vector<COLORREF>& colours);
    static COLORREF ParseHexColor(std::u16string_view text);

    void SetDrawer(CaptionTextDrawer* drawer) { m_drawer = drawer ? drawer : &m_defaultDrawer; }
    void SetOverlaySink(CaptionOverlaySink sink) { m_overlaySink = std::move(sink); }
    int LastLineCount() const { return m_lastLineCount; }

private:
    void DrawLines(HDC dc, const RECT& rect, const std::vector<std::u16string>& lines,
                   std::u16string markup, const CaptionDrawRequest& request);

    CaptionTextDrawer m_defaultDrawer;
    CaptionTextDrawer* m_drawer = &m_defaultDrawer;
    CaptionOverlaySink m_overlaySink;
    // Lines drawn last time: the next band covers them.
    int m_lastLineCount = 0;
};
