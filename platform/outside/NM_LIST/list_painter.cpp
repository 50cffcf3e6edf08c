// The list's drawing, all of it inside the panel rectangle; nothing is drawn outside it.
#include "list_painter.h"

#include <nemar/gdi_owners.h>
#include <nemar/list_provider.h>

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace nm_list {
namespace {

// The brush is freed when its owner goes out of scope. FillRect leaves out the right and bottom
// edges, so rectangles that share an edge do not overlap.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
    nemar::UniqueBrush brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush.get());
}

// DT_NOPREFIX keeps an "&" in a file name from turning into an underline, and DT_VCENTER works
// only together with DT_SINGLELINE. Names too long for the rectangle end in an ellipsis.
void Text(HDC dc, const std::u16string& text, RECT rect, COLORREF color, UINT format) {
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Widens byte by byte, which is right for ASCII only; BookmarkText passes it digits, colons and a
// percent sign.
std::u16string Ascii(const char* text) {
    return std::u16string(text, text + std::strlen(text));
}

std::u16string TitleOf(const ListModel& list) {
    if (list.IsBrowser() && !list.IsTopLevel())
        return list.FolderTitle();
    return list.RootLabel();
}

// A folder's sign: a small tab over a body, in the row's text colour.
void FolderSign(HDC dc, int x, int middle, COLORREF color) {
    Fill(dc, {x, middle - 8, x + 8, middle - 5}, color);
    Fill(dc, {x, middle - 5, x + 18, middle + 8}, color);
}

void TickBox(HDC dc, int x, int middle, bool ticked, COLORREF color) {
    RECT box{x, middle - 8, x + 16, middle + 8};
    nemar::UniqueBrush brush(CreateSolidBrush(color));
    FrameRect(dc, &box, brush.get());
    if (ticked)
        Fill(dc, {x + 4, middle - 4, x + 12, middle + 4}, color);
}

void PaintTitle(const PaintRequest& request, const ListModel& list, const ListLook& look) {
    const RECT& panel = request.panel;
    RECT bar{panel.left, panel.top, panel.right, panel.top + kTitleHeight};
    Fill(request.dc, bar, look.colors[kColorBackground]);
    Fill(request.dc, {bar.left, bar.bottom - 2, bar.right, bar.bottom}, look.colors[kColorLines]);
    RECT text{bar.left + kIndent, bar.top, bar.right - kIndent, bar.bottom - 2};
    // The "<" appears under the same condition that gives TitleOf a folder name, and moves the
    // title 20 pixels right to make room.
    if (list.IsBrowser() && !list.IsTopLevel()) {
        Text(request.dc, u"<", text, look.colors[kColorTitle], DT_LEFT);
        text.left += 20;
    }
    Text(request.dc, TitleOf(list), text, look.colors[kColorTitle], DT_LEFT);
}

// The index must be valid, as At's result is used without a test; PaintList checks it first.
void PaintRow(const PaintRequest& request, const ListModel& list, const ListLook& look, int index,
              RECT row) {
    const ListEntry& entry = *list.At(index);
    bool current = index == list.Current();
    COLORREF text = current ? look.colors[kColorSelectedText] : look.colors[kColorText];
    // Greying goes by the mark's high byte alone: 0xFF01 is greyed, 0x01FF is not. It also
    // overrides the selected text colour, while the bar behind a current row stays.
    if ((entry.mark & 0xFF00) == 0xFF00)
        text = look.greyed;
    Fill(request.dc, row, current ? look.colors[kColorSelectedBar] : look.colors[kColorBackground]);
    Fill(request.dc, {row.left, row.bottom - 1, row.right, row.bottom}, look.colors[kColorLines]);
    int middle = (row.top + row.bottom) / 2;
    int x = row.left + kIndent;
    // Tick box and folder sign each push the name 26 pixels right, so a folder in edit mode has
    // its name 62 pixels from the panel's edge.
    if (request.editMode) {
        TickBox(request.dc, x, middle, entry.ticked, text);
        x += 26;
    }
    if (entry.IsFolder()) {
        FolderSign(request.dc, x, middle, text);
        x += 26;
    }
    RECT name{x, row.top, row.right - kIndent, row.bottom};
    // The position gets a fixed column at the right, and the name is cut short 4 pixels before it
    // so that the two never overlap.
    if (list.IsBookmarks()) {
        RECT value{row.right - 90, row.top, row.right - kIndent, row.bottom};
        Text(request.dc, BookmarkText(entry), value, text, DT_RIGHT);
        name.right = value.left - 4;
    }
    Text(request.dc, entry.name, name, text, DT_LEFT);
}

}  // namespace

std::u16string BookmarkText(const ListEntry& entry) {
    char buffer[32];
    if ((entry.flags >> 16 & nemar::list::kKindText) != 0) {
        // The product is worked out in 64 bits, since a position of 50,000,000 times 100 no longer
        // fits in 32. A total of 0 gives 0% instead of a division by zero, and a position beyond
        // the total shows as 100%.
        unsigned percent =
            entry.total ? static_cast<unsigned>(100ull * entry.position / entry.total) : 0;
        std::snprintf(buffer, sizeof buffer, "%u%%", percent > 100 ? 100 : percent);
        return Ascii(buffer);
    }
    // The position counts seconds here: 125 gives "2:05" and 3725 gives "1:02:05".
    unsigned seconds = entry.position;
    if (seconds >= 3600)
        std::snprintf(buffer, sizeof buffer, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%u:%02u", seconds / 60, seconds % 60);
    return Ascii(buffer);
}

void PaintList(const PaintRequest& request, const ListModel& list, const ListLook& look) {
    HDC dc = request.dc;
    // RestoreDC at the end brings back the host's clip region, font, text colour and background
    // mode, so no return may be added between the two.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, request.panel.left, request.panel.top, request.panel.right,
                      request.panel.bottom);
    SetBkMode(dc, TRANSPARENT);
    if (request.font)
        SelectObject(dc, request.font);
    PaintTitle(request, list, look);
    RECT row{request.panel.left, request.panel.top + kTitleHeight, request.panel.right, 0};
    // Runs to the panel's bottom and not to the end of the list, so space below the last item is
    // painted over too. A panel 300 high gets six rows, at 40, 84 and so on to 260, the last cut
    // off by the clip region.
    for (int index = list.Top(); row.top < request.panel.bottom; ++index) {
        row.bottom = row.top + kRowHeight;
        if (list.At(index))
            PaintRow(request, list, look, index, row);
        else
            Fill(dc, row, look.colors[kColorBackground]);
        row.top = row.bottom;
    }
    RestoreDC(dc, saved);
}

}  // namespace nm_list
