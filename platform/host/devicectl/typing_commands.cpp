// devicectl type: text typed into the device's focus window through the panel's key input, as
// the host keyboard types it: each character's key (with Shift where the US layout needs it)
// down and up, so the program sees WM_KEYDOWN, WM_CHAR and WM_KEYUP. A character no key gives
// travels as VK_PACKET with the character itself.
#include "devicectl/devicectl_commands.h"

#include "host/host_connection.h"

#include <nemar/utf.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace nemar::host {
namespace {

struct KeyStroke {
    std::uint32_t virtualKey;
    char16_t character;  // VK_PACKET's
    bool shift;
};

// C0 and C1 control characters and DEL: the keyboard types none of them but the few that have
// keys (Backspace, Tab, Enter, Escape), so they are refused rather than sent as packets.
bool IsControl(char16_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

std::optional<KeyStroke> StrokeFor(char16_t ch) {
    if (ch == u'\n')
        ch = u'\r';  // a line break is the Enter key
    SHORT scan = VkKeyScanW(ch);
    if (scan != -1)
        return KeyStroke{static_cast<std::uint32_t>(scan & 0xFF), 0, (scan & 0x100) != 0};
    if (IsControl(ch))
        return std::nullopt;
    return KeyStroke{VK_PACKET, ch, false};
}

DWORD SendKey(std::uint32_t virtualKey, char16_t character, bool up) {
    EmptyReply reply{};
    PanelInputRequest request{static_cast<std::uint32_t>(PanelInputKind::Key), up ? 1u : 0u, 0, 0,
                              virtualKey | (static_cast<std::uint32_t>(character) << 16)};
    return Call<Request::PanelInput>(request, &reply);
}

DWORD SendStroke(const KeyStroke& stroke) {
    struct Step {
        std::uint32_t virtualKey;
        char16_t character;
        bool up;
        bool needsShift;
    };
    const Step kSteps[] = {{VK_SHIFT, 0, false, true},
                           {stroke.virtualKey, stroke.character, false, false},
                           {stroke.virtualKey, stroke.character, true, false},
                           {VK_SHIFT, 0, true, true}};
    for (const Step& step : kSteps) {
        if (step.needsShift && !stroke.shift)
            continue;
        if (DWORD error = SendKey(step.virtualKey, step.character, step.up); error != 0)
            return error;
    }
    return 0;
}

}  // namespace

int RunType(const CommandContext& context) {
    if (context.args.size() != 1)
        return Fail("type: TEXT");
    const std::string& text = context.args[0];
    std::u16string units = Utf8ToUtf16(text);
    if (Utf16ToUtf8(units) != text)
        return Fail("type: TEXT is not UTF-8");
    // Every character is checked before the first key goes, so a refused text types nothing.
    std::vector<KeyStroke> strokes;
    for (char16_t ch : units) {
        std::optional<KeyStroke> stroke = StrokeFor(ch);
        if (!stroke) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
            return Fail(std::string("type: no key types ") + code);
        }
        strokes.push_back(*stroke);
    }
    if (!JoinDevice(context))
        return 1;
    for (const KeyStroke& stroke : strokes) {
        if (DWORD error = SendStroke(stroke); error != 0)
            return FailWith("type", error);
    }
    return 0;
}

}  // namespace nemar::host
