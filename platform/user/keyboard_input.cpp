// Key state (GetKeyState, GetAsyncKeyState), key injection (keybd_event) and the translation of
// key messages into characters and back (TranslateMessage, MapVirtualKey, VkKeyScan) on a US
// keyboard layout.
#include "input_state.h"

#include <sysinfoapi.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace nemar::user {
namespace {

// Bit 0x80: down; bit 0x01: toggled (each press flips it; VK_CAPITAL's shows caps lock).
std::array<std::atomic<BYTE>, 256> g_keyState{};
std::array<std::atomic<BYTE>, 256> g_asyncState{};

void SetDown(std::array<std::atomic<BYTE>, 256>& table, BYTE vk, bool down) {
    BYTE old = table[vk].load();
    BYTE now = down ? static_cast<BYTE>(old | 0x80) : static_cast<BYTE>(old & ~0x80);
    if (down && !(old & 0x80))
        now ^= 0x01;
    table[vk].store(now);
}

// The side-specific keys also move the generic one (VK_LSHIFT -> VK_SHIFT).
BYTE GenericKey(BYTE vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU: return VK_MENU;
        default: return vk;
    }
}

void UpdateTable(std::array<std::atomic<BYTE>, 256>& table, BYTE vk, bool down) {
    SetDown(table, vk, down);
    BYTE generic = GenericKey(vk);
    if (generic != vk)
        SetDown(table, generic, down);
}

bool ShiftDown() {
    return (g_keyState[VK_SHIFT].load() & 0x80) != 0;
}
bool CapsOn() {
    return (g_keyState[VK_CAPITAL].load() & 0x01) != 0;
}

// Characters of the punctuation keys: unshifted and shifted.
struct KeyChars {
    BYTE vk;
    char16_t plain;
    char16_t shifted;
};
constexpr KeyChars kPunctuation[] = {
    {VK_OEM_1, u';', u':'},      {VK_OEM_PLUS, u'=', u'+'},   {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'},  {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'},      {VK_OEM_4, u'[', u'{'},      {VK_OEM_5, u'\\', u'|'},
    {VK_OEM_6, u']', u'}'},      {VK_OEM_7, u'\'', u'"'},     {VK_SPACE, u' ', u' '},
    {VK_RETURN, u'\r', u'\r'},   {VK_BACK, u'\b', u'\b'},     {VK_TAB, u'\t', u'\t'},
    {VK_ESCAPE, 0x1B, 0x1B},     {VK_MULTIPLY, u'*', u'*'},   {VK_ADD, u'+', u'+'},
    {VK_SUBTRACT, u'-', u'-'},   {VK_DECIMAL, u'.', u'.'},    {VK_DIVIDE, u'/', u'/'},
};
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";

// The character a key gives, or 0 for keys without one.
char16_t CharForKey(UINT vk, bool shift, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        bool upper = shift != caps;
        return static_cast<char16_t>(upper ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9')
        return shift ? kShiftedDigits[vk - '0'] : static_cast<char16_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0));
    for (const KeyChars& k : kPunctuation)
        if (k.vk == vk)
            return shift ? k.shifted : k.plain;
    return 0;
}

bool IsNumpadKey(UINT vk) {
    return vk >= VK_NUMPAD0 && vk <= VK_DIVIDE;
}

// The character a VK_PACKET key message carries (bits 32-47 of lParam).
char16_t PacketCharacter(LPARAM lParam) {
    return static_cast<char16_t>((static_cast<std::uint64_t>(lParam) >> 32) & 0xFFFF);
}

}  // namespace

void NoteRetrievedMessage(const MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            UpdateTable(g_keyState, static_cast<BYTE>(msg.wParam), true);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            UpdateTable(g_keyState, static_cast<BYTE>(msg.wParam), false);
            break;
        default:
            break;
    }
}

void DeliverKey(BYTE virtualKey, BYTE scanCode, bool up, bool extended, char16_t character) {
    bool wasDown = (g_asyncState[virtualKey].load() & 0x80) != 0;
    UpdateTable(g_asyncState, virtualKey, !up);
    HWND target = GetFocus();
    if (!target)
        target = GetActiveWindow();
    if (!target)
        return;
    // lParam: repeat count 1, the scan code, the extended-key bit, the previous state and the
    // transition bit, as the keyboard driver fills them.
    LPARAM lParam = 1 | (static_cast<LPARAM>(scanCode) << 16) | (extended ? 1L << 24 : 0);
    if (up)
        lParam |= (1L << 30) | (1L << 31);
    else if (wasDown)
        lParam |= 1L << 30;
    if (virtualKey == VK_PACKET)
        lParam |= static_cast<LPARAM>(character) << 32;
    PostMessageW(target, up ? WM_KEYUP : WM_KEYDOWN, virtualKey, lParam);
}

}  // namespace nemar::user

using namespace nemar::user;

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    BYTE state = g_keyState[virtualKey].load();
    return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return (g_asyncState[virtualKey].load() & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR) {
    DeliverKey(virtualKey, scanCode, (flags & KEYEVENTF_KEYUP) != 0,
               (flags & KEYEVENTF_EXTENDEDKEY) != 0);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg)
        return FALSE;
    switch (msg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            char16_t ch = msg->wParam == VK_PACKET
                              ? PacketCharacter(msg->lParam)
                              : CharForKey(static_cast<UINT>(msg->wParam), ShiftDown(), CapsOn());
            if (ch)
                PostMessageW(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch,
                             msg->lParam);
            return TRUE;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
    switch (mapType) {
        case MAPVK_VK_TO_CHAR: {
            // The unshifted character, letters in upper case, as the device reports them.
            if (code >= 'A' && code <= 'Z')
                return code;
            return CharForKey(code, false, false);
        }
        case MAPVK_VK_TO_VSC:
        case MAPVK_VSC_TO_VK:
        default:
            return 0;
    }
}

SHORT VkKeyScanW(WCHAR ch) {
    // Main keys before Shift, and the keypad never: '*' is Shift+8, as on the keyboard.
    for (bool shift : {false, true})
        for (UINT vk = 1; vk < 0xFF; ++vk)
            if (ch != 0 && !IsNumpadKey(vk) && CharForKey(vk, shift, false) == ch)
                return static_cast<SHORT>(vk | (shift ? 0x100 : 0));
    return -1;
}
