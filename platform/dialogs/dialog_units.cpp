// Dialog fonts and dialog units.
#include "dialog_units.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace nemar::dialogs {
namespace {

// Creates a dialog's font, measures it and scales dialog units by the result. MakeDialogFont
// selects the font into a temporary memory DC and records the base width and height; the two
// conversion functions then need only those metrics. Both bases are always positive on return, and
// ownsFont tells whoever holds the metrics whether to delete the font.
constexpr int kShellFontPoints = 9;
constexpr WCHAR kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// value * numerator / denominator, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    // Widened so the product cannot overflow. Division truncates toward zero, so the half takes
    // the product's sign: 10 units at base 7 over 4 give 72 / 4 = 18, and -10 units give -18.
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    long long scaled = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(scaled);
}

bool IsShellDialogFace(const std::u16string& face) {
    return _wcsicmp(face.c_str(), u"MS Shell Dlg") == 0 ||
           _wcsicmp(face.c_str(), u"MS Shell Dlg 2") == 0;
}

HFONT CreateTemplateFont(const DialogFont& font, HDC dc) {
    LOGFONTW logFont{};
    int points = font.pointSize;
    if (IsShellDialogFace(font.face)) {
        points = kShellFontPoints;  // the default UI face: lfFaceName stays empty
    } else {
        // Cuts a long face name to leave room for the terminator, which the zeroed structure
        // already supplies.
        std::size_t length = std::min(font.face.size(), std::size(logFont.lfFaceName) - 1);
        font.face.copy(logFont.lfFaceName, length);
    }
    // A negative height asks for character height rather than cell height: 9 points at 96 pixels
    // per inch give -12.
    logFont.lfHeight = -ScaleRounded(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    logFont.lfWeight = font.weight ? font.weight : FW_NORMAL;
    logFont.lfItalic = font.italic ? TRUE : FALSE;
    logFont.lfCharSet = font.charset;
    return CreateFontIndirectW(&logFont);
}

}  // namespace

DialogFontMetrics MakeDialogFont(const std::optional<DialogFont>& font) {
    DialogFontMetrics metrics;
    HDC dc = CreateCompatibleDC(nullptr);
    if (font)
        metrics.font = CreateTemplateFont(*font, dc);
    // Set before the fallback below, so the stock font is never marked as owned.
    metrics.ownsFont = metrics.font != nullptr;
    if (!metrics.font)
        metrics.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));

    HGDIOBJ previous = SelectObject(dc, metrics.font);
    SIZE extent{};
    TEXTMETRICW text{};
    // Averages the 52 letters with rounding: an extent of 338 gives 338 / 26 = 13, then (13 + 1) /
    // 2 = 7.
    if (GetTextExtentPoint32W(dc, kAlphabet, 52, &extent))
        metrics.baseX = (extent.cx / 26 + 1) / 2;
    if (GetTextMetricsW(dc, &text))
        metrics.baseY = text.tmHeight;
    // The font must leave the DC before the DC goes, as it lives on in the metrics.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // A font that measures nothing still leaves usable units.
    if (metrics.baseX <= 0)
        metrics.baseX = 6;
    if (metrics.baseY <= 0)
        metrics.baseY = 13;
    return metrics;
}

int DialogUnitsToPixelsX(int units, const DialogFontMetrics& metrics) {
    return ScaleRounded(units, metrics.baseX, 4);
}

int DialogUnitsToPixelsY(int units, const DialogFontMetrics& metrics) {
    return ScaleRounded(units, metrics.baseY, 8);
}

}  // namespace nemar::dialogs
