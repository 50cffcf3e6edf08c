// The information popup's screen, facts, preview and double tap.
#include "image_info_popup.h"

#include "exif_page.h"
#include "image_copies.h"
#include "viewer_controls.h"
#include "viewer_strings.h"

#include "device/drawing_helpers.h"
#include "device/language_strings.h"
#include "device/program_messages.h"
#include "device/string_helpers.h"
#include "uikit/ui_toolkit.h"

#include <nemar/unique_handle.h>

#include <algorithm>

namespace pictora {
namespace {

// Keeps a table of drawing records for the popup and refreshes the texts, pictures and places
// those records point at. Open and SetImage copy the item record and borrow the image, MakePreview
// scales a copy where one is needed, and UpdateInfo turns the item and the image's facts into
// texts and asks for a repaint. The paint message hands the table to the toolkit, and its
// owner-draw record comes back through g_popup to PaintPreview. The records hold raw pointers into
// the object's own strings and bitmaps, so a changed string must have its pointer stored again.
constexpr XYWH kPopup{55, 0, 390, 448};
constexpr XYWH kPreviewArea{55, 65, 390, 255};
constexpr int kCardW = 199, kCardH = 107;
constexpr size_t kTitleChars = 99;
constexpr DWORD kDoubleTapMs = 300;
constexpr WPARAM kOpenPictureCommand = 261;
constexpr COLORREF kPreviewBackground = 0x3D3D3D;
constexpr UINT kIconBitmap = 144, kBackBitmap = 153;
// The order matches the results of CardOf, which index these bitmaps through m_cards.
constexpr UINT kCardBitmaps[3] = {108, 109, 110};  // photo, slide, cartoon view
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// The five facts: where the label and value stand, and the label's language text.
struct FactPlace {
    int x, y, labelId;
};
// The order follows InfoFact: one index picks the place, the label and the value of a fact.
constexpr FactPlace kFactPlaces[kInfoFacts] = {
    {60, 380, 10}, {60, 400, 11}, {60, 420, 6}, {255, 380, 13}, {255, 400, 12}};

constexpr struct {
    DWORD flags;
    const WCHAR* name;
} kFormatNames[] = {{0x40001, u"Jpeg"}, {0x40002, u"Gif"},  {0x40004, u"Bitmap"},
                    {0x40008, u"Png"},  {0x40010, u"Icon"}, {0x40020, u"Tiff"},
                    {0x40040, u"Raw"},  {0x40100, u"DNG"}};

// The owner-draw callback is a plain function pointer with no room for an object, so it finds its
// popup here. The popup constructed last is the one that paints.
ImageInfoPopup* g_popup = nullptr;

// The card of a view mode: 0 the photo view's, 3 and 4 the slide view's, 5 the cartoon
// view's; -1 for none.
int CardOf(int viewMode) {
    switch (viewMode) {
        case kModePicture:
            return 0;
        case kModeSlide:
        case kModeSlideShow:
            return 1;
        case kModeCartoon:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// The factors are 1/1024 and 1/1048576: 1536 bytes read 1.5Kb and 2621440 bytes read 2.5Mb.
std::u16string FileSizeText(DWORD bytes) {
    if (bytes < 1024)
        return FormatString(u"%db", static_cast<int>(bytes));
    if (bytes < 1048576)
        return FormatString(u"%.1lfKb", bytes * 0.0009765625);
    return FormatString(u"%.1lfMb", bytes * 9.5367431640625e-7);
}

// The whole flag word is compared, not single bits: 0x40001 is Jpeg, but 0x40003 matches no entry
// and is Unknown.
const WCHAR* PictureFormatName(DWORD flags) {
    for (const auto& format : kFormatNames)
        if (format.flags == flags)
            return format.name;
    return u"Unknown";
}

ImageInfoPopup::ImageInfoPopup(CUIToolkit& toolkit, HFONT* font)
    : m_toolkit(toolkit), m_font(font), m_item(std::make_unique<NMListItem>()) {
    g_popup = this;
    m_line = {0, PS_SOLID, 0xDDDDDD};
    m_titleText = {kUiTextString, nullptr, nullptr, kTextFormat | DT_END_ELLIPSIS, 0xFFFFFF, 0, 0};
    UIOwnerDraw preview = [](HDC, HDC target, const RECT*, UICTRL*, const XYWH* abs) {
        if (g_popup)
            g_popup->PaintPreview(target, *abs);
        return 0;
    };
    // Positions count here. These eleven records take 0 to 10, the labels follow at 11, the values
    // at 16, the card at 21 and the end record at 22. A record added here shifts all of those,
    // including the card index that PaintPreview uses.
    const UICTRL fixed[] = {
        {0, 1, 0, 0, 0, 0, kUiBackgroundMode, 1},
        {0, 1, 0, 0, 0, 0, kUiSelectObject, m_font},
        {0, 1, 0, 0, 0, 0, kUiTextColor, 0},
        {0, 1, 86, 0, 359, 27, kUiColorFill, 0x797979},
        {0, 1, 86, 27, 359, 1, kUiLine, &m_line},
        {0, 1, 55, 28, 390, 37, kUiColorFill, 0xC1C1C1},
        {0, 1, 55, 320, 390, 49, kUiColorFill, 0xC1C1C1},
        {0, 1, 55, 0, 31, 28, kUiImage, &m_iconImage},
        {0, 1, 90, 0, 300, 28, kUiText, &m_titleText},
        {0, 1, kPreviewArea.x, kPreviewArea.y, kPreviewArea.width, kPreviewArea.height,
         kUiOwnerDraw, preview},
        {0, 1, 55, 369, 390, 79, kUiImage, &m_backImage},
    };
    std::copy(std::begin(fixed), std::end(fixed), m_table);
    for (int fact = 0; fact < kInfoFacts; ++fact) {
        const FactPlace& place = kFactPlaces[fact];
        m_labelTexts[fact] = {kUiTextString, nullptr, nullptr, kTextFormat, 0x868686, 0, 0};
        m_valueTexts[fact] = {kUiTextString, nullptr, nullptr, kTextFormat | DT_RIGHT,
                              0xADADAD,      0,       0};
        // The label gets 80 pixels and the value the next 100: a fact at x 60 has its label from
        // 60 to 140 and its value, set to the right, from 140 to 240.
        m_table[11 + fact] = {0, 1, place.x, place.y, 80, 20, kUiText, &m_labelTexts[fact]};
        m_table[16 + fact] = {0, 1, place.x + 80, place.y, 100, 20, kUiText, &m_valueTexts[fact]};
    }
    // Stays hidden and without a place until PaintPreview finds no picture to draw.
    m_table[21] = {0, 0, 0, 0, kCardW, kCardH, kUiImage, &m_cardImage};
    m_table[22] = {0, 0, 0, 0, 0, 0, kUiEnd, 0};
}

// A newer popup may have taken the pointer over, so it is cleared only when it still names this
// one.
ImageInfoPopup::~ImageInfoPopup() {
    if (g_popup == this)
        g_popup = nullptr;
}

bool ImageInfoPopup::Open(HWND hwnd, int viewMode, CPhotoImage* image, const NMListItem* item,
                          HINSTANCE instance) {
    // Window, visibility and fill mode are set before the calls below: MakePreview reads the fill
    // mode, and Invalidate does nothing while hidden or without a window.
    m_hwnd = hwnd;
    m_previousViewMode = 0;
    m_viewMode = -1;
    m_visible = true;
    m_fillMode = 0;
    m_iconBitmap.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kIconBitmap)));
    m_backBitmap.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kBackBitmap)));
    // The descriptors carry bare handles whose owners are the UniqueBitmap members, so they are
    // filled again whenever those are reset.
    m_icon = {kIconBitmap, m_iconBitmap.get(), nullptr, nullptr};
    m_back = {kBackBitmap, m_backBitmap.get(), nullptr, nullptr};
    m_iconImage = {&m_icon, 0, 0, 31, 28, SRCCOPY, kUiNoColor, 0, 0};
    m_backImage = {&m_back, 0, 0, 390, 79, SRCCOPY, kUiNoColor, 0, 0};
    for (int card = 0; card < 3; ++card) {
        m_cardBitmaps[card].reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kCardBitmaps[card])));
        m_cards[card] = {kCardBitmaps[card], m_cardBitmaps[card].get(), nullptr, nullptr};
    }
    // A null item leaves the image, the item record and the preview as they were.
    if (item) {
        *m_item = *item;
        m_image = image;
        MakePreview();
    }
    LoadLabels();
    SetViewMode(viewMode);
    UpdateInfo();
    return true;
}

// The image is borrowed: it must stay alive until another call replaces it or a null clears it.
// The item is copied, so the caller's record may go at once.
bool ImageInfoPopup::SetImage(CPhotoImage* image, const NMListItem* item) {
    if (image && item && (item->flags & (nemar::list::kKindPicture << 16))) {
        m_image = image;
        *m_item = *item;
        MakePreview();
        if (m_visible)
            UpdateInfo();
        return true;
    }
    // The preview goes together with the image, because HasPicture accepts a preview alone as a
    // picture.
    m_preview.reset();
    m_image = nullptr;
    *m_item = NMListItem{};
    if (m_visible)
        UpdateInfo();
    return false;
}

// Fit mode: a copy of the fitted size when the picture is larger than the preview; fill
// mode: always a copy of the preview's size.
void ImageInfoPopup::MakePreview() {
    // The old copy is dropped first, so that every early return leaves none and PaintPreview falls
    // back on the image itself.
    m_preview.reset();
    if (!m_image || m_image->IsEmpty())
        return;
    UINT w = kPreviewArea.width, h = kPreviewArea.height;
    if (!m_fillMode) {
        float scale = CImage::FitSize(m_image->GetWidth(), m_image->GetHeight(), &w, &h, 3);
        if (scale >= 1.0f)
            return;
    }
    m_preview.reset(GetResizeImage(m_image, w, h, 0));
}

void ImageInfoPopup::SetViewMode(int mode) {
    m_previousViewMode = m_viewMode;
    m_viewMode = mode;
    Invalidate();
}

// Only the low byte of `mode` counts. A change rebuilds the preview even when no redraw is asked
// for, since the two modes need copies of different sizes.
void ImageInfoPopup::SetFillMode(int mode, int redraw) {
    BYTE fill = static_cast<BYTE>(mode & 0xFF);
    bool changed = fill != m_fillMode;
    m_fillMode = fill;
    if (changed)
        MakePreview();
    if (changed && redraw == 1)
        Invalidate();
}

void ImageInfoPopup::Show() {
    if (m_visible)
        return;
    m_visible = true;
    Invalidate();
}

bool ImageInfoPopup::HasPicture() const {
    return m_preview || (m_image && !m_image->IsEmpty());
}

void ImageInfoPopup::UpdateInfo() {
    if (!HasPicture()) {
        m_title = u"No File";
        m_values.fill(u"-");
    } else {
        // The size is read from the same path that the item is to be opened by, the alternative
        // one when the item says so.
        const WCHAR* path = m_item->useAlternative ? m_item->alternativePath : m_item->path;
        nemar::FileHandle file(
            CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        DWORD bytes = file ? GetFileSize(file.get(), nullptr) : 0;
        // GetFileSize reports failure as 0xFFFFFFFF, which would otherwise read 4096.0Mb.
        if (bytes == INVALID_FILE_SIZE)
            bytes = 0;
        m_title = m_item->name;
        if (m_title.size() > kTitleChars)
            m_title.resize(kTitleChars);
        // The conditional yields a temporary that the reference keeps alive to the end of the
        // block. A preview can outlast its image here, and then default facts are shown.
        const ImageInfo& facts = m_image ? m_image->m_sourceInfo : ImageInfo{};
        auto& values = m_values;
        values[static_cast<int>(InfoFact::kSize)] = FileSizeText(bytes);
        values[static_cast<int>(InfoFact::kPixels)] = FormatString(
            u"%dx%d px", static_cast<int>(facts.Width), static_cast<int>(facts.Height));
        values[static_cast<int>(InfoFact::kResolution)] =
            FormatString(u"%d dpi", static_cast<int>(facts.Xdpi));
        int bits = PixelFormatBits(facts.PixelFormat);
        values[static_cast<int>(InfoFact::kDepth)] =
            bits ? FormatString(u"%d bit", bits) : std::u16string(u"Unknown");
        values[static_cast<int>(InfoFact::kFormat)] = PictureFormatName(m_item->flags);
    }
    // Assigning a string may move its characters, so the pointers are taken again after the last
    // change and before the repaint is asked for.
    m_titleText.value = m_title.c_str();
    for (int fact = 0; fact < kInfoFacts; ++fact)
        m_valueTexts[fact].value = m_values[fact].c_str();
    Invalidate();
}

// The texts are copied out before the library is unloaded. A text the library lacks leaves that
// label as it was, and a library that does not load leaves them all.
bool ImageInfoPopup::LoadLabels() {
    StringDll library;
    if (!LoadDisplayLanguage(library))
        return false;
    for (int fact = 0; fact < kInfoFacts; ++fact) {
        if (const WCHAR* text = library.GetString(kFactPlaces[fact].labelId))
            m_labels[fact] = text;
        m_labelTexts[fact].value = m_labels[fact].c_str();
    }
    library.Unload();
    return true;
}

LRESULT ImageInfoPopup::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken even while the popup is hidden, so that the labels are already in the new language
    // when it is shown again.
    if (message == WM_CHANGE_LANGUAGE)
        return LoadLabels() ? 0 : -1;
    if (!m_visible)
        return -1;
    if (message == WM_PAINT) {
        // The target context comes in wParam and the rectangle to paint in lParam. The window's
        // own context is fetched only for this call and must be released after it.
        HDC window = GetDC(hwnd);
        m_toolkit.Paint(window, reinterpret_cast<HDC>(wParam),
                        reinterpret_cast<const RECT*>(lParam), m_table);
        ReleaseDC(hwnd, window);
        return 0;
    }
    if (message == WM_LBUTTONDOWN)
        return OnTap(lParam);
    return -1;
}

// Two taps on the preview within 300 ms open the picture.
LRESULT ImageInfoPopup::OnTap(LPARAM lParam) {
    int x = static_cast<int>(lParam & 0xFFFF), y = static_cast<int>((lParam >> 16) & 0xFFFF);
    if (!CUIToolkit::PtInControl(&kPreviewArea, x, y)) {
        m_lastTapTime = 0;
        return -1;
    }
    DWORD now = m_ticks();
    // Zero means no first tap is pending, and a tick count that wrapped round starts a new pair.
    // After a tap at 1000, one at 1300 opens the picture, while one at 1301 counts as a first tap.
    if (m_lastTapTime == 0 || now < m_lastTapTime || now - m_lastTapTime > kDoubleTapMs) {
        m_lastTapTime = now;
        return 0;
    }
    // Cleared so that a third quick tap starts a new pair and does not open the picture twice.
    m_lastTapTime = 0;
    PostMessageW(m_hwnd, WM_USER, kOpenPictureCommand, 0);
    return 0;
}

void ImageInfoPopup::PaintPreview(HDC target, const XYWH& area) {
    RECT whole{area.x, area.y, area.x + area.width, area.y + area.height};
    FillRectColor(target, &whole, FALSE, 0, kPreviewBackground);
    // One pixel of background stays free on each side, which leaves a box of 388 x 253 at (56,
    // 66). In fill mode the picture is stretched over all of it.
    RECT box{whole.left + 1, whole.top + 1, whole.right - 1, whole.bottom - 1};
    CImage* picture = m_preview ? m_preview.get() : m_image;
    UICTRL& card = m_table[21];
    if (picture && !picture->IsEmpty()) {
        card.visible = 0;
        RECT dest = box;
        if (!m_fillMode) {
            int boxW = box.right - box.left, boxH = box.bottom - box.top;
            int w = static_cast<int>(picture->GetWidth()),
                h = static_cast<int>(picture->GetHeight());
            if (w > boxW || h > boxH) {
                // The wider shape is held by its width, the other by its height. For 390 x 255,
                // 388/253 is not below 390/255, so the height becomes 253 and the width 253 * 390
                // / 255 = 386, which puts the left edge at 57.
                if (static_cast<double>(boxW) / boxH < static_cast<double>(w) / h) {
                    h = boxW * h / w;
                    w = boxW;
                } else {
                    w = boxH * w / h;
                    h = boxH;
                }
            }
            // The integer division can reach 0 for a very thin picture: 1 x 1000 gives a width of
            // 253 * 1 / 1000.
            w = std::max(w, 1);
            h = std::max(h, 1);
            dest = {box.left + (boxW - w) / 2, box.top + (boxH - h) / 2, 0, 0};
            dest.right = dest.left + w;
            dest.bottom = dest.top + h;
        }
        picture->Draw(target, &dest);
        return;
    }
    int which = CardOf(m_viewMode);
    card.visible = which >= 0;
    if (which < 0)
        return;
    m_cardImage = {&m_cards[which], 0, 0, kCardW, kCardH, SRCCOPY, kUiNoColor, 0, 0};
    // The card stands in the lower right corner of the preview, at (246, 213).
    card.x = whole.right - kCardW;
    card.y = whole.bottom - kCardH;
}

void ImageInfoPopup::Invalidate() {
    if (!m_visible || !m_hwnd)
        return;
    RECT rect{kPopup.x, kPopup.y, kPopup.x + kPopup.width, kPopup.y + kPopup.height};
    InvalidateRect(m_hwnd, &rect, FALSE);
}

}  // namespace pictora
