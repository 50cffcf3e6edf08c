// The launcher's reinstall message (see launcher_message.h).
#include "launcher_message.h"

#include "launcher_input.h"

#include "device/drawing_helpers.h"

#include <cstring>

namespace bootkick {

namespace {

constexpr WORD kKorean = 18;

struct LanguageText {
    WORD primaryLanguage;
    const WCHAR* text;
};

const LanguageText kTexts[] = {
    {7, u"Bitte installieren Sie die Firmware neu, damit das System korrekt ausgeführt wird."},
    {9, u"Please reinstall firmware to run system properly."},
    {13, u".אנא בצע עדכון מחדש ע\"מ להריץ את המערכת כנדרש"},
    {17, u"ファームウエアアップデートを行うと使用可能になります。"},
    {18, u"펌웨어 업데이트를 하셔야 정상적으로 사용 가능합니다."},
    {25, u"Обновите прошивку для запуска система должным образом."},
};

// Artwork geometry: the icon is the 42 x 44 cell at x 43 of its bitmap; the button bitmap
// holds its two 90 x 33 states side by side, pressed at x 91.
constexpr int kIconSourceX = 43;
constexpr int kIconWidth = 42;
constexpr int kIconHeight = 44;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 33;
constexpr int kButtonPressedX = 91;

constexpr RECT kTextBand = {48, 4, 394, 52};

void FillColour(HDC dc, RECT rect, COLORREF colour) {
    FillRectColor(dc, &rect, FALSE, 0, colour);
}

// Copies a cell of a bitmap resource; nothing when the resource is missing.
void DrawBitmapCell(HDC dc, HINSTANCE instance, int id, int x, int y, int width, int height,
                    int sourceX) {
    nemar::UniqueBitmap bitmap(LoadBitmapW(instance, MAKEINTRESOURCEW(id)));
    if (!bitmap)
        return;
    nemar::UniqueDC source(CreateCompatibleDC(dc));
    nemar::ObjectSelection selection(source.get(), bitmap.get());
    BitBlt(dc, x, y, width, height, source.get(), sourceX, 0, SRCCOPY);
}

// Draws text in white into rect with the message font.
void DrawWhiteText(HDC dc, WORD primaryLanguage, const WCHAR* text, RECT rect, UINT format) {
    LOGFONTW logFont = MessageFont(primaryLanguage);
    nemar::UniqueFont font(CreateFontIndirectW(&logFont));
    nemar::ObjectSelection selection(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, text, -1, &rect, format);
}

// The message wraps inside the band and is centred there as a block: its height is measured
// first, then the block is placed in the middle of the band.
void DrawMessageText(HDC dc, WORD primaryLanguage) {
    const WCHAR* text = ReinstallMessageText(primaryLanguage);
    if (!*text)
        return;
    RECT measured = kTextBand;
    {
        LOGFONTW logFont = MessageFont(primaryLanguage);
        nemar::UniqueFont font(CreateFontIndirectW(&logFont));
        nemar::ObjectSelection selection(dc, font.get());
        DrawTextW(dc, text, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    }
    int bandHeight = kTextBand.bottom - kTextBand.top;
    int textHeight = measured.bottom - measured.top;
    RECT placed = kTextBand;
    if (textHeight < bandHeight)
        placed.top += (bandHeight - textHeight) / 2;
    DrawWhiteText(dc, primaryLanguage, text, placed, DT_CENTER | DT_WORDBREAK);
}

}  // namespace

const WCHAR* ReinstallMessageText(WORD primaryLanguage) {
    for (const LanguageText& entry : kTexts) {
        if (entry.primaryLanguage == primaryLanguage)
            return entry.text;
    }
    return u"";
}

LOGFONTW MessageFont(WORD primaryLanguage) {
    LOGFONTW font{};
    bool korean = primaryLanguage == kKorean;
    font.lfHeight = korean ? 12 : 14;
    font.lfWeight = korean ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const WCHAR* face = korean ? u"Gulim" : u"Tahoma";
    std::memcpy(font.lfFaceName, face, (wcslen(face) + 1) * sizeof(WCHAR));
    return font;
}

nemar::UniqueBitmap DrawMessagePicture(HDC dc, HINSTANCE instance, WORD primaryLanguage) {
    nemar::UniqueBitmap picture(CreateCompatibleBitmap(dc, kMessageWidth, kMessageHeight));
    if (!picture)
        return picture;
    nemar::UniqueDC memory(CreateCompatibleDC(dc));
    nemar::ObjectSelection selection(memory.get(), picture.get());
    HDC draw = memory.get();
    FillColour(draw, {0, 0, kMessageWidth, kMessageHeight}, RGB(0x42, 0x42, 0x42));
    FillColour(draw, {1, 1, kMessageWidth - 1, kMessageHeight - 1}, RGB(0x63, 0x63, 0x63));
    FillColour(draw, {6, 53, 394, 101}, RGB(255, 255, 255));
    DrawBitmapCell(draw, instance, kIconBitmapId, 6, 4, kIconWidth, kIconHeight, kIconSourceX);
    DrawMessageText(draw, primaryLanguage);
    return picture;
}

void DrawOkButton(HDC dc, HINSTANCE instance, WORD primaryLanguage, bool pressed) {
    DrawBitmapCell(dc, instance, kButtonBitmapId, kOkButton.left, kOkButton.top, kButtonWidth,
                   kButtonHeight, pressed ? kButtonPressedX : 0);
    DrawWhiteText(dc, primaryLanguage, u"OK", kOkButton, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace bootkick
