// EDIT: typing (WM_CHAR) replaces the selection, Backspace and Delete remove characters, the
// arrows, Home and End move the caret (Shift extends the selection), a tap places it and a drag
// selects. ES_MULTILINE shows the text in lines (edit_lines.h): Enter types CR LF, Up and Down
// move between lines, Home and End go to the line's ends, the first line shown follows the caret
// (EM_SCROLLCARET) and moves with EM_LINESCROLL and WM_VSCROLL, which also keep a WS_VSCROLL bar
// in step; EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH, EM_LINEFROMCHAR and
// EM_GETFIRSTVISIBLELINE read the lines. HideCaret and ShowCaret hide the caret, nested. ES_PASSWORD shows '*', ES_NUMBER takes digits only, ES_UPPERCASE and
// ES_LOWERCASE fold what is typed, ES_READONLY refuses changes, EM_LIMITTEXT caps the length.
// The parent hears EN_CHANGE after every change of the text (SetWindowText included),
// EN_SETFOCUS and EN_KILLFOCUS, and EN_MAXTEXT when typing would pass the limit. The text itself
// is the window text; ES_AUTOHSCROLL scrolls to keep the caret in view.
#include "control_look.h"
#include "edit_lines.h"
#include "standard_controls.h"

#include <nemar/dialog_api.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <vector>

namespace nemar::dialogs {
namespace {

constexpr int kMargin = 2;
constexpr int kDefaultLimit = 0x7FFFFFFE;

struct EditState {
    int anchor = 0;  // the fixed end of the selection
    int caret = 0;   // the moving end, where the caret is drawn
    int limit = kDefaultLimit;
    int scroll = 0;  // pixels of text scrolled out on the left
    bool modified = false;
    bool focused = false;
    bool selecting = false;  // a drag with the pointer is under way
    int firstLine = 0;       // multi-line: the first line shown
    int caretHidden = 0;     // HideCaret calls not yet undone by ShowCaret
};

bool IsEdit(HWND window) {
    WCHAR name[8];
    return window && GetClassNameW(window, name, 8) && _wcsicmp(name, u"EDIT") == 0;
}

EditState& StateOf(HWND control) {
    return ControlState<EditState>(control);
}

LONG Style(HWND control) {
    return GetWindowLongW(control, GWL_STYLE);
}

// The text as drawn: ES_PASSWORD hides every character.
std::u16string ShownText(HWND control, const std::u16string& text) {
    if (Style(control) & ES_PASSWORD)
        return std::u16string(text.size(), u'*');
    return text;
}

// x of the caret before each character and after the last, in text pixels.
std::vector<int> CaretPositions(HWND control, const std::u16string& shown, HDC dc = nullptr) {
    std::vector<int> positions(shown.size() + 1, 0);
    if (shown.empty())
        return positions;
    HDC measure = dc ? dc : CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc ? nullptr : SelectObject(measure, ControlFont(control));
    std::vector<int> extents(shown.size(), 0);
    SIZE size{};
    int fit = 0;
    if (GetTextExtentExPointW(measure, shown.c_str(), static_cast<int>(shown.size()), INT_MAX,
                              &fit, extents.data(), &size))
        std::copy(extents.begin(), extents.end(), positions.begin() + 1);
    if (!dc) {
        SelectObject(measure, old);
        DeleteDC(measure);
    }
    return positions;
}

bool Multiline(HWND control) {
    return (Style(control) & ES_MULTILINE) != 0;
}

// The lines of a multi-line control as they show now, and their height.
struct Lines {
    std::vector<EditLine> lines;
    int height = 1;
    int shown = 1;  // whole lines that fit the client area
};

Lines LinesOf(HWND control, const std::u16string& shown) {
    Lines result;
    HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measure, ControlFont(control));
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure, &metrics);
    RECT client;
    GetClientRect(control, &client);
    const int width = static_cast<int>(client.right - client.left) - 2 * kMargin;
    result.lines = LayOutLines(measure, shown, width, !(Style(control) & ES_AUTOHSCROLL));
    SelectObject(measure, old);
    DeleteDC(measure);
    result.height = std::max(1, static_cast<int>(metrics.tmHeight));
    result.shown = std::max(1, static_cast<int>(client.bottom - client.top - 2) / result.height);
    return result;
}

void SyncScrollBar(HWND control, EditState& state, const Lines& lines) {
    const int count = static_cast<int>(lines.lines.size());
    state.firstLine = std::clamp(state.firstLine, 0, std::max(0, count - 1));
    if (!(Style(control) & WS_VSCROLL))
        return;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1,
                    static_cast<UINT>(lines.shown), state.firstLine, 0};
    SetScrollInfo(control, SB_VERT, &info, TRUE);
}

// Multi-line: scrolls the least so the caret's line is among the lines shown.
void KeepCaretLineInView(HWND control, EditState& state) {
    Lines lines = LinesOf(control, ShownText(control, ControlText(control)));
    const int line = LineOfPosition(lines.lines, state.caret);
    if (line < state.firstLine)
        state.firstLine = line;
    else if (line >= state.firstLine + lines.shown)
        state.firstLine = line - lines.shown + 1;
    SyncScrollBar(control, state, lines);
}

// Scrolls so the caret stays inside the control (ES_AUTOHSCROLL).
void KeepCaretInView(HWND control, EditState& state) {
    if (Multiline(control))
        KeepCaretLineInView(control, state);
    if (Multiline(control) || !(Style(control) & ES_AUTOHSCROLL)) {
        state.scroll = 0;
        return;
    }
    RECT client;
    GetClientRect(control, &client);
    const int width = std::max(1, static_cast<int>(client.right - client.left) - 2 * kMargin);
    std::vector<int> positions = CaretPositions(control, ShownText(control, ControlText(control)));
    const int x = positions[std::min<std::size_t>(static_cast<std::size_t>(state.caret),
                                                  positions.size() - 1)];
    if (x - state.scroll > width)
        state.scroll = x - width;
    if (x < state.scroll)
        state.scroll = x;
}

void Select(HWND control, EditState& state, int anchor, int caret) {
    const int length = GetWindowTextLengthW(control);
    state.anchor = std::clamp(anchor, 0, length);
    state.caret = std::clamp(caret, 0, length);
    KeepCaretInView(control, state);
    InvalidateRect(control, nullptr, FALSE);
}

// Puts `insert` in place of the selection; false when the limit or read-only refuses it.
bool ReplaceSelection(HWND control, EditState& state, std::u16string insert, bool byUser) {
    if (byUser && (Style(control) & ES_READONLY))
        return false;
    std::u16string text = ControlText(control);
    const auto from = static_cast<std::size_t>(std::min(state.anchor, state.caret));
    const auto to = static_cast<std::size_t>(std::max(state.anchor, state.caret));
    const std::size_t kept = text.size() - (to - from);
    if (kept + insert.size() > static_cast<std::size_t>(state.limit)) {
        if (byUser) {
            NotifyParent(control, EN_MAXTEXT);
            return false;
        }
        insert.resize(static_cast<std::size_t>(state.limit) - std::min(kept, static_cast<std::size_t>(state.limit)));
    }
    text.replace(from, to - from, insert);
    DefWindowProcW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const int caret = static_cast<int>(from + insert.size());
    state.modified = true;
    Select(control, state, caret, caret);
    NotifyParent(control, EN_CHANGE);
    return true;
}

void TypeCharacter(HWND control, EditState& state, char16_t c) {
    const LONG style = Style(control);
    if (c == u'\b') {
        if (state.anchor == state.caret && state.caret > 0)
            state.anchor = state.caret - 1;
        ReplaceSelection(control, state, {}, true);
        return;
    }
    if (c == u'\r' && (style & ES_MULTILINE)) {
        ReplaceSelection(control, state, u"\r\n", true);
        return;
    }
    if (c < 0x20)
        return;  // Enter, Escape, Tab and control keys belong to the dialog
    if ((style & ES_NUMBER) && (c < u'0' || c > u'9'))
        return;
    if (style & ES_UPPERCASE)
        c = static_cast<char16_t>(towupper(c));
    else if (style & ES_LOWERCASE)
        c = static_cast<char16_t>(towlower(c));
    ReplaceSelection(control, state, std::u16string(1, c), true);
}

// Multi-line: the caret's new place for Up, Down, Home and End; -1 for other keys.
int LineKeyTarget(HWND control, const EditState& state, WPARAM key) {
    const std::u16string shown = ShownText(control, ControlText(control));
    Lines lines = LinesOf(control, shown);
    const int line = LineOfPosition(lines.lines, state.caret);
    const EditLine& here = lines.lines[static_cast<std::size_t>(line)];
    if (key == VK_HOME)
        return here.start;
    if (key == VK_END)
        return here.start + here.length;
    if (key != VK_UP && key != VK_DOWN)
        return -1;
    const int target = line + (key == VK_UP ? -1 : 1);
    if (target < 0 || target >= static_cast<int>(lines.lines.size()))
        return state.caret;
    // Keep the column in characters: the device keeps the pixel column, which for the
    // monospaced lines the programs show is the same.
    const EditLine& there = lines.lines[static_cast<std::size_t>(target)];
    return there.start + std::min(state.caret - here.start, there.length);
}

void PressKey(HWND control, EditState& state, WPARAM key) {
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    const int length = GetWindowTextLengthW(control);
    int caret = state.caret;
    if (Multiline(control)) {
        const int target = LineKeyTarget(control, state, key);
        if (target >= 0) {
            Select(control, state, extend ? state.anchor : target, target);
            return;
        }
    }
    switch (key) {
        case VK_LEFT: caret = std::max(0, caret - 1); break;
        case VK_RIGHT: caret = std::min(length, caret + 1); break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = length; break;
        case VK_DELETE:
            if (state.anchor == state.caret && state.caret < length)
                state.anchor = state.caret + 1;
            ReplaceSelection(control, state, {}, true);
            return;
        default: return;
    }
    Select(control, state, extend ? state.anchor : caret, caret);
}

// The character boundary nearest to client (x, y): on the line under y when multi-line.
int PositionAt(HWND control, const EditState& state, int x, int y) {
    std::u16string shown = ShownText(control, ControlText(control));
    int first = 0;
    if (Multiline(control)) {
        Lines lines = LinesOf(control, shown);
        const int line = std::clamp(state.firstLine + (y - 1) / lines.height, 0,
                                    static_cast<int>(lines.lines.size()) - 1);
        const EditLine& at = lines.lines[static_cast<std::size_t>(line)];
        first = at.start;
        shown = shown.substr(static_cast<std::size_t>(at.start), static_cast<std::size_t>(at.length));
    }
    std::vector<int> positions = CaretPositions(control, shown);
    const int textX = x - kMargin + state.scroll;
    int best = 0;
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (std::abs(positions[i] - textX) < std::abs(positions[best] - textX))
            best = static_cast<int>(i);
    return first + best;
}

// One line of text at (left, top): the text, the selected part in the highlight colours, and
// the caret when it is on this line. `first` is the line's first character in the text.
void PaintLine(HDC dc, const RECT& client, const EditState& state, const std::u16string& line,
               int first, int left, int top, int height, bool showSelection, bool showCaret) {
    std::vector<int> positions = CaretPositions(nullptr, line, dc);
    ExtTextOutW(dc, left, top, ETO_CLIPPED, &client, line.c_str(), static_cast<UINT>(line.size()),
                nullptr);
    const int last = first + static_cast<int>(line.size());
    const int from = std::clamp(std::min(state.anchor, state.caret), first, last) - first;
    const int to = std::clamp(std::max(state.anchor, state.caret), first, last) - first;
    if (from != to && showSelection) {
        RECT band{left + positions[static_cast<std::size_t>(from)], top,
                  left + positions[static_cast<std::size_t>(to)], top + height};
        IntersectRect(&band, &band, &client);
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ExtTextOutW(dc, band.left, top, ETO_CLIPPED, &band, line.c_str() + from,
                    static_cast<UINT>(to - from), nullptr);
        SetTextColor(dc, text);
    }
    const bool caretHere = state.caret >= first && state.caret <= last;
    if (showCaret && caretHere && state.anchor == state.caret) {
        const int x = left + positions[static_cast<std::size_t>(state.caret - first)];
        RECT caret{x, top, x + 1, top + height};
        IntersectRect(&caret, &caret, &client);
        FillRect(dc, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

void Paint(HWND control, EditState& state) {
    PaintControl(control, [&](HDC dc, const RECT& client) {
        const LONG style = Style(control);
        const bool plain = (style & ES_READONLY) || !IsWindowEnabled(control);
        FillRect(dc, &client, plain ? ParentBrush(control, dc, WM_CTLCOLORSTATIC, FaceBrush())
                                    : ParentBrush(control, dc, WM_CTLCOLOREDIT, WindowBrush()));
        const std::u16string shown = ShownText(control, ControlText(control));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const int height = static_cast<int>(metrics.tmHeight);
        const int left = client.left + kMargin - state.scroll;
        const bool showSelection = state.focused || (style & ES_NOHIDESEL);
        const bool showCaret = state.focused && state.caretHidden == 0;
        SetBkMode(dc, TRANSPARENT);
        if (!(style & ES_MULTILINE)) {
            const int top = (client.top + client.bottom - height) / 2;
            PaintLine(dc, client, state, shown, 0, left, top, height, showSelection, showCaret);
            return;
        }
        Lines lines = LinesOf(control, shown);
        int top = client.top + 1;
        for (std::size_t i = static_cast<std::size_t>(state.firstLine);
             i < lines.lines.size() && top < client.bottom; ++i, top += height) {
            const EditLine& line = lines.lines[i];
            PaintLine(dc, client, state,
                      shown.substr(static_cast<std::size_t>(line.start),
                                   static_cast<std::size_t>(line.length)),
                      line.start, left, top, height, showSelection, showCaret);
        }
    });
}

void Focus(HWND control, EditState& state, bool focused) {
    state.focused = focused;
    InvalidateRect(control, nullptr, FALSE);
    NotifyParent(control, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT GetSelection(const EditState& state, WPARAM wParam, LPARAM lParam) {
    const int from = std::min(state.anchor, state.caret);
    const int to = std::max(state.anchor, state.caret);
    if (auto* start = reinterpret_cast<DWORD*>(wParam))
        *start = static_cast<DWORD>(from);
    if (auto* end = reinterpret_cast<DWORD*>(lParam))
        *end = static_cast<DWORD>(to);
    return MAKELONG(std::min(from, 0xFFFF), std::min(to, 0xFFFF));
}

// The line messages; a single-line control is one line.
LRESULT LineMessage(HWND control, EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    const std::u16string shown = ShownText(control, ControlText(control));
    Lines lines = Multiline(control) ? LinesOf(control, shown)
                                     : Lines{{{0, static_cast<int>(shown.size())}}, 1, 1};
    const int count = static_cast<int>(lines.lines.size());
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto lineAt = [&](int line) -> const EditLine& {
        return lines.lines[static_cast<std::size_t>(std::clamp(line, 0, count - 1))];
    };
    const int caretLine = LineOfPosition(lines.lines, state.caret);
    auto scrollTo = [&](int first) {
        state.firstLine = std::clamp(first, 0, std::max(0, count - 1));
        SyncScrollBar(control, state, lines);
        InvalidateRect(control, nullptr, FALSE);
    };
    switch (msg) {
        case EM_GETLINECOUNT: return count;
        case EM_LINEINDEX:
            if (index >= count)
                return -1;
            return lineAt(index < 0 ? caretLine : index).start;
        case EM_LINELENGTH:
            return lineAt(index < 0 ? caretLine : LineOfPosition(lines.lines, index)).length;
        case EM_LINEFROMCHAR: return index < 0 ? caretLine : LineOfPosition(lines.lines, index);
        case EM_GETFIRSTVISIBLELINE: return Multiline(control) ? state.firstLine : 0;
        case EM_LINESCROLL:
            if (!Multiline(control))
                return FALSE;
            scrollTo(state.firstLine + static_cast<int>(lParam));
            return TRUE;
        default: break;
    }
    // WM_VSCROLL, from the control's own bar or sent by its program.
    if (!Multiline(control))
        return 0;
    if (std::optional<int> first = ScrollTarget(state.firstLine, LOWORD(wParam), 1, lines.shown,
                                                HIWORD(wParam), count))
        scrollTo(*first);
    return 0;
}

LRESULT DialogCode(HWND control) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if ((Style(control) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

}  // namespace

LRESULT CALLBACK EditProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleFontMessage(control, msg, wParam, lParam, &result))
        return result;
    if (msg == WM_NCDESTROY) {
        FreeControlState<EditState>(control);
        return DefWindowProcW(control, msg, wParam, lParam);
    }
    EditState& state = StateOf(control);
    switch (msg) {
        case WM_PAINT: Paint(control, state); return 0;
        case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
        case WM_CHAR: TypeCharacter(control, state, static_cast<char16_t>(wParam)); return 0;
        case WM_KEYDOWN: PressKey(control, state, wParam); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(control);
            const int at = PositionAt(control, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            Select(control, state, at, at);
            state.selecting = true;
            SetCapture(control);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state.selecting && GetCapture() == control)
                Select(control, state, state.anchor, PositionAt(control, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return 0;
        case WM_LBUTTONUP:
            if (state.selecting) {
                state.selecting = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED: state.selecting = false; return 0;
        case WM_SETFOCUS: Focus(control, state, true); return 0;
        case WM_KILLFOCUS: Focus(control, state, false); return 0;
        case WM_SETTEXT:
            result = DefWindowProcW(control, msg, wParam, lParam);
            state.modified = false;
            state.scroll = 0;
            state.firstLine = 0;
            Select(control, state, 0, 0);
            NotifyParent(control, EN_CHANGE);
            return result;
        case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
        case EM_GETSEL: return GetSelection(state, wParam, lParam);
        case EM_SETSEL: {
            const int from = static_cast<int>(static_cast<LONG>(wParam));
            const int to = static_cast<int>(static_cast<LONG>(lParam));
            if (from < 0)  // -1 drops the selection and leaves the caret where it is
                Select(control, state, state.caret, state.caret);
            else
                Select(control, state, from, to < 0 ? INT_MAX : to);
            return 0;
        }
        case EM_REPLACESEL:
            ReplaceSelection(control, state,
                             lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : u"",
                             false);
            return 0;
        case EM_SCROLLCARET: KeepCaretInView(control, state); InvalidateRect(control, nullptr, FALSE); return 0;
        case EM_LIMITTEXT:
            state.limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, kDefaultLimit))
                                 : kDefaultLimit;
            return 0;
        case EM_GETLIMITTEXT: return state.limit;
        case EM_GETLINECOUNT:
        case EM_LINEINDEX:
        case EM_LINELENGTH:
        case EM_LINEFROMCHAR:
        case EM_GETFIRSTVISIBLELINE:
        case EM_LINESCROLL:
        case WM_VSCROLL: return LineMessage(control, state, msg, wParam, lParam);
        case EM_GETMODIFY: return state.modified;
        case EM_SETMODIFY: state.modified = wParam != 0; return 0;
        case EM_SETREADONLY: {
            LONG style = Style(control);
            SetWindowLongW(control, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
            InvalidateRect(control, nullptr, FALSE);
            return TRUE;
        }
        case WM_GETDLGCODE: return DialogCode(control);
        default: break;
    }
    return DefWindowProcW(control, msg, wParam, lParam);
}

}  // namespace nemar::dialogs

namespace {

// HideCaret and ShowCaret on an EDIT (NULL: the focus window).
BOOL ChangeCaretHidden(HWND window, int change) {
    using namespace nemar::dialogs;
    if (!window)
        window = GetFocus();
    if (!IsEdit(window))
        return FALSE;
    EditState& state = StateOf(window);
    if (change > 0 || state.caretHidden > 0)
        state.caretHidden += change;
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

}  // namespace

BOOL HideCaret(HWND window) {
    return ChangeCaretHidden(window, 1);
}

BOOL ShowCaret(HWND window) {
    return ChangeCaretHidden(window, -1);
}
