// The seven items of leafread's option menu as values: their labels and value texts (language
// strings), the indexes the stored settings choose, and how a step moves each one. No window,
// registry or text pane here; COptionMenu applies the results.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace leafread {

enum class OptionKind : int {
    kScrollType = 0,
    kScrollSeconds = 1,
    kBrightness = 2,
    kFontSize = 3,
    kUnderline = 4,
    kLineBreaks = 5,
    kColours = 6,
};
inline constexpr int kOptionCount = 7;

struct OptionValue {
    int number;
    std::u16string text;
};

struct OptionItem {
    OptionKind kind;
    std::u16string label;
    int defaultIndex;
    int current;
    std::vector<OptionValue> values;  // none for the colours

    bool HasValues() const { return !values.empty(); }
    int Last() const { return static_cast<int>(values.size()) - 1; }
    int Number() const { return HasValues() ? values[current].number : 0; }
    const std::u16string& Text() const;
};

// The stored settings as read (0xFFFF, the missing mark, already replaced by the defaults).
struct StoredOptions {
    DWORD scrollType = 1;
    DWORD scrollSeconds = 5;
    DWORD brightness = 5;
    DWORD fontSize = 14;
    DWORD underline = 1;
    DWORD newLine = 1;
};

// Reads NEMAR\CONFIG\Text Viewer and "LCD Brightness" of NEMAR\CONFIG\Display.
StoredOptions ReadStoredOptions();
// A DWORD of NEMAR\CONFIG\Text Viewer, or `fallback` when it is missing (or stored as 0xFFFF).
DWORD ReadViewerSetting(const WCHAR* name, DWORD fallback);

// The items in menu order; `text(id)` gives a language string. The brightness label is the 2D
// one on the model whose USB product id is 8711.
std::vector<OptionItem> BuildOptionItems(const StoredOptions& stored, const WCHAR* (*text)(int id),
                                         DWORD productId);

// One step of an item's index: brightness stops at its ends, the others wrap.
int StepOption(const OptionItem& item, bool up);
// A brightness level clamped to 1..10, as an index.
int BrightnessIndex(DWORD level);

// "%d" in a language text replaced by the number (only the first one, and nothing else is
// taken as a format).
std::u16string FormatNumber(const WCHAR* format, int number);

}  // namespace leafread
