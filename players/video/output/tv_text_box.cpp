// The TV pages' message and file-name boxes: geometry, font and the way to the output.
#include "tv_text_box.h"

#include "hdmi_overlay.h"

#include "device/drawing_helpers.h"
#include "device/outlined_text.h"
#include "device/registry_helpers.h"

#include <string>

namespace cinora {
namespace {

// Not pure black: the text's outline is drawn in kBlack and has to stay distinct from the fill
// around it.
constexpr COLORREF kKeyColour = RGB(16, 0, 16);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFileNameColour = RGB(224, 191, 155);
constexpr int kRightInset = 4;

struct Margins {
    int x, y, line;
};

// The line height stays at h / 18 on HDMI pages; only the margins are halved. A 1280 x 720 video
// gives x 71 and y 40, then 35 and 20, with a line of 40.
Margins MarginsOf(const OutputVideoRect& video, bool hdmiPage) {
    Margins m{video.w / 18, video.h / 18, video.h / 18};
    if (hdmiPage) {
        m.x /= 2;
        m.y /= 2;
    }
    return m;
}

struct TextStyle {
    int height;
    UINT format;
    COLORREF colour;
};

// A 480-line video gives the message a height of 24 and the file name 12. Dividing by 80 before
// doubling keeps the file name's height even: 600 lines give 14, not 15.
TextStyle StyleOf(TvTextKind kind, const OutputVideoRect& video) {
    if (kind == TvTextKind::Message)
        return {video.h / 20, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kWhite};
    return {(video.h / 80) * 2,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, kFileNameColour};
}

HFONT CreateBoxFont(int height) {
    const std::u16string face =
        RegReadString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\FONT\\Default", u"FaceName", u"Arial");
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = 900;
    font.lfCharSet = 1;
    font.lfQuality = 5;
    // At most LF_FACESIZE - 1 characters are copied. copy adds no NUL; the zeroed structure
    // supplies it.
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

void DrawText(HDC dc, const TextStyle& style, const RECT& box, std::u16string_view text) {
    HFONT font = CreateBoxFont(style.height);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // A string_view need not end in a NUL, but the drawing call gets a bare pointer.
    const std::u16string copy(text);
    // The buffer's origin is the box's corner, so the area starts at 0, 0 and the box supplies
    // only the size.
    RECT area{0, 0, box.right - box.left - kRightInset, box.bottom - box.top};
    DrawTextOutlined(dc, copy.c_str(), &area, style.format, kBlack, style.colour, TRUE);
    // The font has to be out of the DC before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
}

}  // namespace

// The left edge is the file name box's right edge, from the same formula, so the two boxes meet
// without overlapping. On HDMI at 1280 wide it is 1280 - 320 - 35 = 925, and the right edge is
// 1245.
RECT TvMessageBox(const OutputVideoRect& video, bool hdmiPage) {
    const Margins m = MarginsOf(video, hdmiPage);
    return {video.x + video.w - video.w / 4 - m.x, video.y + m.y, video.x + video.w - m.x,
            video.y + m.y + m.line};
}

RECT TvFileNameBox(const OutputVideoRect& video, bool hdmiPage) {
    const Margins m = MarginsOf(video, hdmiPage);
    return {video.x + m.x, video.y + m.y, video.x + video.w - video.w / 4 - m.x,
            video.y + m.y + m.line};
}

void DrawTvTextBox(const TvTextTarget& target, const OutputVideoRect& video, TvTextKind kind,
                   std::u16string_view text) {
    const bool onOverlay = target.overlay != nullptr;
    const RECT box = kind == TvTextKind::Message ? TvMessageBox(video, target.hdmiPage)
                                                 : TvFileNameBox(video, target.hdmiPage);
    // 16-bit rows of a DIB are padded to 4 bytes: an even width keeps the rows packed.
    const int width = (box.right - box.left + 1) & ~1, height = box.bottom - box.top;
    // A video under 18 lines high has a line of 0, so nothing is drawn.
    if (width <= 0 || height <= 0)
        return;
    DIBBackBuffer buffer;
    if (!CreateDIBBackBuffer(&buffer, target.window, 0, 0, width, height, TRUE, kKeyColour,
                             onOverlay)) {
        ReleaseDIBBackBuffer(&buffer);
        return;
    }
    // Without text the buffer keeps its plain key-colour fill, and sending that is what erases the
    // earlier text.
    if (!text.empty())
        DrawText(buffer.memoryDC, StyleOf(kind, video), box, text);
    if (onOverlay) {
        target.overlay->Update(target.outputWidth, target.outputHeight, box.left, box.top, width,
                               height, static_cast<const std::uint16_t*>(buffer.pixels), 0, 0);
    } else if (buffer.windowDC) {
        BitBlt(buffer.windowDC, box.left, box.top, width, height, buffer.memoryDC, 0, 0, SRCCOPY);
    }
    ReleaseDIBBackBuffer(&buffer);
}

}  // namespace cinora
