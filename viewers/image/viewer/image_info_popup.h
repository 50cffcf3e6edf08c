// The information popup: a 390 x 448 panel at (55, 0) beside the browse and settings views with
// a preview of the current picture and five facts under its name (file size, pixel size,
// resolution, colour depth, format). Without a picture the preview shows a card naming the
// view mode that opening a picture leads to. A double tap on the preview asks the viewer to
// open the picture (WM_USER with 261).
#pragma once

#include "image_object.h"

#include "uikit/ui_records.h"

#include <nemar/gdi_owners.h>
#include <nemar/list_provider.h>
#include <windows.h>

#include <array>
#include <memory>
#include <string>

class CUIToolkit;

namespace pictora {

enum class InfoFact : int { kSize, kPixels, kResolution, kDepth, kFormat, kCount };
inline constexpr int kInfoFacts = static_cast<int>(InfoFact::kCount);

// The size text of a file of `bytes`: "1023b", "1.0Kb", "1.0Mb".
std::u16string FileSizeText(DWORD bytes);
// The format word of a list item's flags ("Jpeg", "Png", ..., "Unknown").
const WCHAR* PictureFormatName(DWORD flags);

class ImageInfoPopup {
public:
    ImageInfoPopup(CUIToolkit& toolkit, HFONT* font);
    ~ImageInfoPopup();
    ImageInfoPopup(const ImageInfoPopup&) = delete;
    ImageInfoPopup& operator=(const ImageInfoPopup&) = delete;

    // Shown, fit mode, the labels loaded and the facts of `image` and `item` (both may be
    // null). Always true.
    bool Open(HWND hwnd, int viewMode, CPhotoImage* image, const NMListItem* item,
              HINSTANCE instance);
    // A picture item with its image: the facts and the preview follow; anything else empties
    // the popup (false).
    bool SetImage(CPhotoImage* image, const NMListItem* item);
    void SetViewMode(int mode);
    void SetFillMode(int mode, int redraw);
    void Show();
    void Hide() { m_visible = false; }
    bool Visible() const { return m_visible; }
    void ReleasePreview() { m_preview.reset(); }

    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The tick source of the double tap; tests replace it.
    void SetTickSource(DWORD (*ticks)()) { m_ticks = ticks; }

    const std::u16string& Title() const { return m_title; }
    const std::u16string& Value(InfoFact fact) const { return m_values[static_cast<int>(fact)]; }
    const CImage* Preview() const { return m_preview.get(); }

    // The preview's owner-draw paint.
    void PaintPreview(HDC target, const XYWH& area);

private:
    bool LoadLabels();
    void UpdateInfo();
    void MakePreview();
    void Invalidate();
    bool HasPicture() const;
    LRESULT OnTap(LPARAM lParam);

    CUIToolkit& m_toolkit;
    HFONT* m_font;
    HWND m_hwnd = nullptr;
    bool m_visible = false;
    int m_viewMode = -1;
    int m_previousViewMode = 0;
    BYTE m_fillMode = 0;
    CPhotoImage* m_image = nullptr;
    std::unique_ptr<CImage> m_preview;
    std::unique_ptr<NMListItem> m_item;
    DWORD m_lastTapTime = 0;
    DWORD (*m_ticks)() = GetTickCount;

    std::u16string m_title;
    std::array<std::u16string, kInfoFacts> m_labels;
    std::array<std::u16string, kInfoFacts> m_values;
    nemar::UniqueBitmap m_iconBitmap, m_backBitmap;
    nemar::UniqueBitmap m_cardBitmaps[3];
    UIBITMAP m_icon{}, m_back{}, m_cards[3]{};
    UIIMAGE m_iconImage{}, m_backImage{}, m_cardImage{};
    UITEXT m_titleText{};
    std::array<UITEXT, kInfoFacts> m_labelTexts{};
    std::array<UITEXT, kInfoFacts> m_valueTexts{};
    UILINE m_line{};
    UICTRL m_table[23]{};
};

}  // namespace pictora
