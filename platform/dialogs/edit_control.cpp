// EDIT, single line: typing (WM_CHAR) replaces the selection, Backspace and Delete remove
// characters, the arrows, Home and End move the caret (Shift extends the selection), a tap places
// it and a drag selects. ES_PASSWORD shows '*', ES_NUMBER takes digits only, ES_UPPERCASE and
// ES_LOWERCASE fold what is typed, ES_READONLY refuses changes, EM_LIMITTEXT caps the length.
// The parent hears EN_CHANGE after every change of the text (SetWindowText included),
// EN_SETFOCUS and EN_KILLFOCUS, and EN_MAXTEXT when typing would pass the limit. The text itself
// is the window text; ES_AUTOHSCROLL scrolls to keep the caret in view.
#include "control_look.h"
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
};

EditState& StateOf(HWND control) {
    auto* state = reinterpret_cast<EditState*>(GetWindowLongPtrW(control, kStateSlot));
    if (!state) {
        state = new EditState;
        SetWindowLongPtrW(control, kStateSlot, reinterpret_cast<LONG_PTR>(state));
    }
    return *state;
}

void FreeState(HWND control) {
    delete reinterpret_cast<EditState*>(SetWindowLongPtrW(control, kStateSlot, 0));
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

// Scrolls so the caret stays inside the control (ES_AUTOHSCROLL).
void KeepCaretInView(HWND control, EditState& state) {
    if (!(Style(control) & ES_AUTOHSCROLL)) {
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

void PressKey(HWND control, EditState& state, WPARAM key) {
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    const int length = GetWindowTextLengthW(control);
    int caret = state.caret;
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

// The character boundary nearest to client x.
int PositionAt(HWND control, const EditState& state, int x) {
    std::vector<int> positions = CaretPositions(control, ShownText(control, ControlText(control)));
    const int textX = x - kMargin + state.scroll;
    int best = 0;
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (std::abs(positions[i] - textX) < std::abs(positions[best] - textX))
            best = static_cast<int>(i);
    return best;
}

void Paint(HWND control, EditState& state) {
    PaintControl(control, [&](HDC dc, const RECT& client) {
        const LONG style = Style(control);
        const bool plain = (style & ES_READONLY) || !IsWindowEnabled(control);
        FillRect(dc, &client, plain ? ParentBrush(control, dc, WM_CTLCOLORSTATIC, FaceBrush())
                                    : ParentBrush(control, dc, WM_CTLCOLOREDIT, WindowBrush()));
        std::u16string shown = ShownText(control, ControlText(control));
        std::vector<int> positions = CaretPositions(control, shown, dc);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const int top = (style & ES_MULTILINE)
                            ? client.top + 1
                            : (client.top + client.bottom - metrics.tmHeight) / 2;
        const int left = client.left + kMargin - state.scroll;
        SetBkMode(dc, TRANSPARENT);
        ExtTextOutW(dc, left, top, ETO_CLIPPED, &client, shown.c_str(),
                    static_cast<UINT>(shown.size()), nullptr);

        const auto from = static_cast<std::size_t>(std::min(state.anchor, state.caret));
        const auto to = static_cast<std::size_t>(std::max(state.anchor, state.caret));
        const bool showSelection = state.focused || (style & ES_NOHIDESEL);
        if (from != to && showSelection && to < positions.size()) {
            RECT band{left + positions[from], top, left + positions[to], top + metrics.tmHeight};
            IntersectRect(&band, &band, &client);
            HBRUSH highlight = CreateSolidBrush(kHighlightColor);
            FillRect(dc, &band, highlight);
            DeleteObject(highlight);
            SetTextColor(dc, kHighlightTextColor);
            ExtTextOutW(dc, left + positions[from], top, ETO_CLIPPED, &band, shown.c_str() + from,
                        static_cast<UINT>(to - from), nullptr);
        } else if (state.focused && static_cast<std::size_t>(state.caret) < positions.size()) {
            const int x = left + positions[static_cast<std::size_t>(state.caret)];
            RECT caret{x, top, x + 1, top + metrics.tmHeight};
            IntersectRect(&caret, &caret, &client);
            FillRect(dc, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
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
        FreeState(control);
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
            const int at = PositionAt(control, state, GET_X_LPARAM(lParam));
            Select(control, state, at, at);
            state.selecting = true;
            SetCapture(control);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state.selecting && GetCapture() == control)
                Select(control, state, state.anchor, PositionAt(control, state, GET_X_LPARAM(lParam)));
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
