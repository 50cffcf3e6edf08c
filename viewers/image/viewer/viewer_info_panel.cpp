// The information panel over the picture view: a title bar with its expand and collapse
// button and, expanded over a decoded picture, the picture's EXIF lines 13 to a page with the
// page number between the two page buttons.
#include "viewer.h"

#include "exif_page.h"

#include "device/string_helpers.h"

#include <nemar/gdi_owners.h>

namespace pictora {
namespace {

// Turns the current picture's EXIF data into label and value pairs and paints them as a paged
// panel. BuildExifLines fills m_exif and copies its first line and line count into the viewer;
// DrawInfoPanel picks the page from those two members, so the lines have to be built for the
// current picture before the panel is painted. Painting also sets which controls show: a collapsed
// panel hides the icon and page buttons, and a panel without lines keeps the icon alone.
constexpr COLORREF kDark = 0x424242;
constexpr COLORREF kInner = 0x636363;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kTitleHeight = 28;
constexpr int kIconRight = 321;
constexpr int kToggleLeft = 709;
constexpr int kCollapsedLeft = 707;  // 2 x button x + button width - panel right
constexpr int kLineHeight = 25;
constexpr int kFirstLineTop = 48;
constexpr int kLabelWidth = 162;
constexpr int kWideLabelWidth = 187;  // German and Russian labels run longer
constexpr UINT kLineFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    nemar::UniqueBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void Text(HDC dc, const WCHAR* text, RECT rect, UINT format) {
    DrawTextW(dc, text, -1, &rect, format);
}

}  // namespace

bool CViewer::BuildExifLines() {
    if (!m_exif)
        m_exif = std::make_unique<ExifPage>();
    // The qualifier reaches the free function; the bare name would find this method instead. Name
    // and flags come from m_current, which is why ShowItem copies the new item there first.
    bool built = pictora::BuildExifLines(m_image.get(), m_current->name, m_current->flags,
                                         m_strings.ExifLabels(), m_exif.get());
    m_infoFirstLine = m_exif->firstLine;
    m_infoLineCount = m_exif->lineCount;
    return built;
}

void CViewer::DrawInfoPanel(HDC dc, const XYWH& panel) {
    RECT box{panel.x, panel.y, panel.x + panel.width, panel.y + panel.height};
    if (!m_controls.InfoOpen()) {
        m_controls.ShowRange(kRecordInfoIcon, kRecordInfoNext, false);
        Fill(dc, {kCollapsedLeft, box.top, box.right, box.top + kTitleHeight}, kDark);
        return;
    }
    // m_exif stays null until BuildExifLines first runs, so a picture alone is not enough to draw
    // lines.
    bool lines = HasPicture() && m_exif;
    m_controls.Show(kRecordInfoIcon, true);
    m_controls.Show(kRecordInfoPrev, lines);
    m_controls.Show(kRecordInfoNext, lines);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    const WCHAR* title = m_strings.ExifLabel(kExifLabelCount - 1);
    if (!lines) {
        Fill(dc, {box.left, box.top, box.right, box.top + kTitleHeight}, kDark);
        Text(dc, title, {kIconRight, box.top, kToggleLeft, box.top + kTitleHeight},
             DT_SINGLELINE | DT_VCENTER);
        return;
    }
    Fill(dc, box, kDark);
    Fill(dc, {box.left + 1, box.top + kTitleHeight, box.right - 1, box.bottom - 1}, kInner);
    Text(dc, title, {kIconRight, box.top, box.right - 21, box.top + kTitleHeight},
         DT_SINGLELINE | DT_VCENTER);
    // Languages 25 and 7 take the wider label column: values start at 321 + 187 = 508 instead of
    // 321 + 162 = 483.
    bool wide = m_strings.Language() == 25 || m_strings.Language() == 7;
    int valueLeft = kIconRight + (wide ? kWideLabelWidth : kLabelWidth);
    int line = 0;
    for (int slot = 0; slot < kExifLines; ++slot) {
        if (!m_exif->labels[slot][0])
            continue;
        int row = line++ - m_infoFirstLine;
        if (row < 0 || row > 12)
            continue;
        int top = kFirstLineTop + kLineHeight * row;
        Text(dc, m_exif->labels[slot], {kIconRight - 8, top, valueLeft, top + kLineHeight},
             kLineFormat);
        if (m_exif->values[slot][0])
            Text(dc, m_exif->values[slot], {valueLeft, top, box.right - 13, top + kLineHeight},
                 kLineFormat);
    }
    const UICTRL& prev = m_controls.Record(kRecordInfoPrev);
    const UICTRL& next = m_controls.Record(kRecordInfoNext);
    Fill(dc, {prev.x - 2, prev.y - 2, next.x + next.w + 2, prev.y + prev.h}, kWhite);
    // Rounds up so that a partly filled last page counts: 13 lines make 1 page, 14 make 2.
    int pages = (m_infoLineCount + 12) / 13;
    std::u16string page = FormatString(u"%d/%d", m_infoFirstLine / 13 + 1, pages);
    // The page number goes on the white plate just filled, where the white text colour set earlier
    // would not show.
    SetTextColor(dc, kInner);
    Text(dc, page.c_str(), {prev.x, prev.y, next.x + next.w, prev.y + prev.h},
         DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

}  // namespace pictora
