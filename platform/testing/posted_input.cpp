// Posted pen and key messages (see posted_input.h).
#include <nemar/testing/posted_input.h>

#include <winuser.h>

namespace nemar::testing {
namespace {

struct PenMessage {
    Pen pen;
    UINT message;
    WPARAM keys;
};

// The keys give the button's state after the event: Up carries 0 because the button is already
// released, Move is a drag with it held.
const PenMessage kPenMessages[] = {
    {Pen::Down, WM_LBUTTONDOWN, MK_LBUTTON},
    {Pen::Move, WM_MOUSEMOVE, MK_LBUTTON},
    {Pen::Up, WM_LBUTTONUP, 0},
    {Pen::DoubleTap, WM_LBUTTONDBLCLK, MK_LBUTTON},
};

}  // namespace

// Returns once the message is queued, before the window handles it. The position packs x low and y
// high: (10, 20) becomes 0x0014000A.
void PostPen(HWND window, Pen pen, int x, int y) {
    for (const PenMessage& entry : kPenMessages) {
        if (entry.pen == pen)
            PostMessageW(window, entry.message, entry.keys, MAKELPARAM(x, y));
    }
}

void PostPen(HWND window, const std::vector<PenStep>& steps) {
    for (const PenStep& step : steps)
        PostPen(window, step.pen, step.x, step.y);
}

void PostTap(HWND window, int x, int y) {
    PostPen(window, {{Pen::Down, x, y}, {Pen::Up, x, y}});
}

// No key-up follows, and lParam's repeat count and scan code stay 0.
void PostKeyDown(HWND window, UINT virtualKey) {
    PostMessageW(window, WM_KEYDOWN, virtualKey, 0);
}

}  // namespace nemar::testing
