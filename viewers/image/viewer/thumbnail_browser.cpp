// The browser's entries from the list library, its screen table, the selection keys and its
// timers.
#include "thumbnail_browser.h"

#include "thumbnail_icons.h"
#include "thumbnail_motion.h"

#include "uikit/ui_toolkit.h"

#include <cmath>

namespace pictora {
namespace {

// Mirrors the list library's current folder as an array of owned entries and turns keys, timers
// and paints into changes of selection and scroll. Init binds the window and list and fills the
// entries through Refresh; Show then lets OnMessage act and arms the timer that starts the
// thumbnail thread. Refresh stops that thread before it replaces the array, because the thread
// reads the entries. A key move goes to the list first and changes the selection only when the
// list accepts it. Paints walk the control table, whose owner-draw row calls back into PaintGrid.
constexpr int kLeft = 445;
constexpr int kWidth = 300;
constexpr int kGridTop = 28;
constexpr int kGridHeight = 420;
constexpr UINT kHeaderFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kThreadDelayMs = 50;
constexpr UINT kScrollBarMs = 2000;

// The name the list's root shows: the model's, by the USB product id.
const WCHAR* RootLabel(DWORD productId) {
    static constexpr struct {
        DWORD productId;
        const WCHAR* label;
    } kLabels[] = {
        {8961, u"NEMAR K3"},
        {9217, u"NEMAR K2"},
        {9473, u"NEMAR K4"},
        {9475, u"Learnix K6"},
    };
    for (const auto& entry : kLabels)
        if (entry.productId == productId)
            return entry.label;
    // An id outside the table falls through to this label, so the result is never null.
    return u"NEMAR K1";
}

// The owner-draw callback is a plain function without a pointer to its object, so it finds the
// browser here. The browser constructed last is the one painted.
ThumbnailBrowser* g_browser = nullptr;

}  // namespace

// The entry owns its bitmap. The thumbnail thread must be stopped by now, or it could publish into
// a destroyed entry.
BrowserEntry::~BrowserEntry() {
    if (HBITMAP bitmap = thumb.load())
        DeleteObject(bitmap);
}

ThumbnailBrowser::ThumbnailBrowser(CUIToolkit& toolkit, HFONT* font)
    : m_toolkit(toolkit), m_font(font), m_icons(std::make_unique<ThumbnailIcons>()) {
    g_browser = this;
    BuildTable();
}

ThumbnailBrowser::~ThumbnailBrowser() {
    Destroy();
    // A newer browser may have registered itself since; destroying an older one must not
    // unregister it.
    if (g_browser == this)
        g_browser = nullptr;
}

// The rows hold the addresses of the header members, not their values, so the table can be built
// before Init and Refresh fill them. It also ties the table to this object's address.
void ThumbnailBrowser::BuildTable() {
    m_headerLabel = {kUiTextString, nullptr, nullptr, kHeaderFormat, 0xFFFFFF, 0, 0};
    m_headerLine = {0, PS_SOLID, 0xDDDDDD};
    UIOwnerDraw grid = [](HDC reference, HDC target, const RECT*, UICTRL*, const XYWH* abs) {
        if (g_browser)
            g_browser->PaintGrid(reference, target, *abs);
        return 0;
    };
    const UICTRL table[] = {
        {0, 1, 0, 0, 0, 0, kUiBackgroundMode, 1},
        {0, 1, 0, 0, 0, 0, kUiSelectObject, m_font},
        {0, 1, 0, 0, 0, 0, kUiTextColor, 0},
        {0, 1, kLeft, 0, kWidth, 27, kUiColorFill, 0x797979},
        {0, 1, kLeft, 27, kWidth, 1, kUiLine, &m_headerLine},
        {0, 1, kLeft, 0, 33, 28, kUiImage, &m_folderImage},
        {0, 1, 482, 0, 216, 28, kUiText, &m_headerLabel},
        {0, 1, kLeft, kGridTop, kWidth, kGridHeight, kUiOwnerDraw, grid},
        {0, 0, 0, 0, 0, 0, kUiEnd, 0},
    };
    std::copy(std::begin(table), std::end(table), m_table);
}

bool ThumbnailBrowser::Init(HWND hwnd, NMListProvider* list, int listIndex, DWORD productId,
                            HINSTANCE instance) {
    if (!hwnd || !list || listIndex == -1)
        return false;
    m_hwnd = hwnd;
    m_list = list;
    m_listIndex = listIndex;
    m_productId = productId;
    m_icons->Load(instance);
    m_folderImage = m_icons->HeaderImage();
    m_active = false;
    // The result is ignored: an empty folder still leaves the browser bound to its window and
    // list, and a later Refresh can fill it.
    Refresh(0);
    return true;
}

void ThumbnailBrowser::Show() {
    m_active = true;
    if (!m_entries.empty())
        SetTimer(m_hwnd, kBrowserThreadTimer, kThreadDelayMs, nullptr);
}

void ThumbnailBrowser::Hide() {
    m_active = false;
    StopFlick();
    StopThread();
}

void ThumbnailBrowser::Destroy() {
    StopThread();
    ClearEntries();
    m_hwnd = nullptr;
    m_sampleTicks.clear();
    m_sampleYs.clear();
}

void ThumbnailBrowser::ClearEntries() {
    m_entries.clear();
    m_selected = -1;
}

bool ThumbnailBrowser::Refresh(int mode) {
    int count = m_list->GetCount(m_listIndex);
    int current = m_list->GetCurrentIndex(m_listIndex);
    const WCHAR* title = m_list->GetFolderTitle(m_listIndex);
    const WCHAR* folderText = m_list->GetFolder(m_listIndex);
    std::u16string folder = folderText ? folderText : u"";
    // A null folder text was turned into an empty one above, so both leave here before any state
    // is touched.
    if (folder.empty())
        return false;
    if (count <= 0) {
        // An emptied folder leaves nothing to select: the old entries are dropped.
        if (!m_entries.empty()) {
            StopFlick();
            StopThread();
            ClearEntries();
            InvalidateGrid();
        }
        return false;
    }
    // Must be compared before the next line overwrites the saved folder.
    bool sameFolder = folder == m_savedFolder;
    m_savedFolder = folder;
    m_headerText = title ? title : u"";
    // The title of the root is a single backslash, which is replaced by the model's label.
    if (m_headerText == u"\\")
        m_headerText = RootLabel(m_productId);
    // The label keeps a raw pointer into m_headerText, so it has to be set again after each
    // assignment, which may move the characters.
    m_headerLabel.value = m_headerText.c_str();
    StopFlick();
    StopThread();
    m_selected = -1;

    // Same folder: entries keep their place and thumbnails; a vanished item's entry is dropped
    // (it would stay selectable); new items go to the end.
    std::vector<std::unique_ptr<BrowserEntry>> kept;
    std::vector<std::unique_ptr<BrowserEntry>> added;
    // After a change of folder this is empty, so nothing matches below, all items become new
    // entries and the old ones are dropped.
    std::vector<bool> found(sameFolder ? m_entries.size() : 0, false);
    int selectedKept = -1, selectedAdded = -1;
    auto item = std::make_unique<NMListItem>();
    for (int index = 0; index < count; ++index) {
        // An item that can't be read is skipped. If it had an entry, that entry stays unmarked and
        // is dropped with the vanished ones.
        if (!m_list->GetItemEx(m_listIndex, index, item.get(), 0))
            continue;
        bool isCurrent = static_cast<int>(item->index) == current;
        bool matched = false;
        for (size_t e = 0; e < found.size(); ++e) {
            // Entries are matched by name, and each is used once, so two items of the same name
            // pair with two different entries.
            if (!found[e] && m_entries[e]->name == item->name) {
                found[e] = matched = true;
                if (isCurrent)
                    selectedKept = static_cast<int>(e);
                break;
            }
        }
        if (matched)
            continue;
        auto entry = std::make_unique<BrowserEntry>();
        entry->flags = item->flags;
        entry->name = item->name;
        entry->path = item->path;
        if (item->useAlternative == 1) {
            entry->inContainer = 1;
            entry->sourcePath = item->alternativePath;
        }
        if (isCurrent)
            selectedAdded = static_cast<int>(added.size());
        added.push_back(std::move(entry));
    }
    for (size_t e = 0; e < found.size(); ++e) {
        if (!found[e])
            continue;
        // Dropped entries shift the later ones, so the old index is translated to the new place.
        // With A, B, C, D where B is gone and D is current, D had index 3 and gets 2, the size of
        // kept at that moment.
        if (static_cast<int>(e) == selectedKept)
            m_selected = static_cast<int>(kept.size());
        kept.push_back(std::move(m_entries[e]));
    }
    // New entries follow the kept ones: with 5 kept, the second added entry is selected as 5 + 1 =
    // 6.
    if (selectedAdded >= 0)
        m_selected = static_cast<int>(kept.size()) + selectedAdded;
    for (auto& entry : added)
        kept.push_back(std::move(entry));
    // Entries that were not moved out are destroyed here with their bitmaps, which is why the
    // thread was stopped earlier.
    m_entries = std::move(kept);

    // The view starts at the top unless the current item lies further down a long list; then its
    // row becomes the third one shown, limited by the last page. For item 20 of 25, 20 / 3 - 2
    // gives row 4, but MaxRowOf(25) is 3, so the scroll is 3 rows.
    m_scroll = 0;
    if (m_selected < 0)
        m_selected = m_entries.empty() ? -1 : 0;
    else if (count > kCellsShown && current >= 9)
        m_scroll = std::min(current / kGridColumns - 2, MaxRowOf(count)) * kCellHeight;
    if (mode == 1)
        SetTimer(m_hwnd, kBrowserThreadTimer, kThreadDelayMs, nullptr);
    InvalidateGrid();
    return true;
}

LRESULT ThumbnailBrowser::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_active)
        return -1;
    switch (message) {
        // The parameters carry a target DC and a rectangle supplied by the sender. The window's
        // own DC is only borrowed for the call and must be released.
        case WM_PAINT: {
            HDC window = GetDC(hwnd);
            m_toolkit.Paint(window, reinterpret_cast<HDC>(wParam),
                            reinterpret_cast<const RECT*>(lParam), m_table);
            ReleaseDC(hwnd, window);
            return -1;
        }
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_LBUTTONDOWN:
            return OnTouchDown(hwnd, wParam, lParam);
        case WM_MOUSEMOVE:
            return OnTouchMove(hwnd, wParam, lParam);
        case WM_LBUTTONUP:
            return OnTouchUp(hwnd, wParam, lParam);
        default:
            return 0;
    }
}

// Windows timers repeat until killed, so the scroll bar, thread and repaint cases kill theirs
// first to act once. The flick timer is left running for its next step.
void ThumbnailBrowser::OnTimer(UINT_PTR id) {
    switch (id) {
        case kBrowserFlickTimer:
            OnFlickTimer();
            break;
        case kBrowserScrollBarTimer:
            KillTimer(m_hwnd, id);
            m_scrollBarShown = false;
            InvalidateGrid();
            break;
        case kBrowserThreadTimer:
            KillTimer(m_hwnd, id);
            StartThread();
            break;
        case kBrowserRepaintTimer:
            KillTimer(m_hwnd, id);
            InvalidateGrid();
            break;
        default:
            break;
    }
}

bool ThumbnailBrowser::MoveUp() {
    return ApplyMove(GridKey::kUp);
}
bool ThumbnailBrowser::MoveDown() {
    return ApplyMove(GridKey::kDown);
}
bool ThumbnailBrowser::MoveLeft() {
    return ApplyMove(GridKey::kLeft);
}
bool ThumbnailBrowser::MoveRight() {
    return ApplyMove(GridKey::kRight);
}

bool ThumbnailBrowser::ApplyMove(GridKey key) {
    if (m_entries.empty())
        return false;
    if (m_selected < 0) {
        m_selected = 0;
        return false;
    }
    GridMove move = MoveSelection(key, m_selected, Count(), FirstShown());
    if (move.index == m_selected)
        return false;
    // The list must accept the path before anything changes here; on a refusal the selection and
    // scroll stay as they were.
    if (!m_list->SelectPath(m_listIndex, m_entries[move.index]->path.c_str(), 1))
        return false;
    m_selected = move.index;
    // The target is a whole row, so a view left between two rows by a drag is aligned by the next
    // key move.
    double scroll = (move.first / kGridColumns) * kCellHeight;
    if (scroll != m_scroll) {
        m_scrollBarShown = true;
        // Setting a timer under an id already in use restarts it, so the bar stays up for the full
        // time after the last scrolling move.
        SetTimer(m_hwnd, kBrowserScrollBarTimer, kScrollBarMs, nullptr);
    }
    m_scroll = scroll;
    InvalidateGrid();
    return true;
}

int ThumbnailBrowser::FirstShown() const {
    // Rounds to pixels, then drops the part row: a scroll of two and a half cells gives 2 * 3 = 6,
    // the first entry of the partly visible row.
    return static_cast<int>(std::lround(m_scroll)) / kCellHeight * kGridColumns;
}

int ThumbnailBrowser::MaxRow() const {
    return MaxRowOf(Count());
}

void ThumbnailBrowser::InvalidateGrid() {
    // InvalidateRect with a null window would invalidate all windows, so a browser without one
    // must stop here.
    if (!m_hwnd)
        return;
    RECT grid{kLeft, kGridTop, kLeft + kWidth, kGridTop + kGridHeight};
    InvalidateRect(m_hwnd, &grid, FALSE);
}

}  // namespace pictora
