// The option menu's items as values (see option_items.h).
#include "option_items.h"

#include "viewer_settings.h"
#include "viewer_strings.h"

#include "uikit/ui_registry.h"

#include <algorithm>
#include <string>

namespace leafread {
namespace {

// Handed to RegReadDword as its default, so getting it back means there is no usable value.
constexpr DWORD kMissing = 0xFFFF;
constexpr DWORD kTwoDimensionalModel = 8711;
constexpr int kFontSizes[] = {12, 14, 16, 18, 20, 22, 24};
constexpr int kMaxSeconds = 60;
constexpr int kMaxBrightness = 10;

std::u16string NumberText(int number) {
    std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// The wide parameter lets callers pass a result below zero, which becomes 0.
int ClampIndex(long long index, int last) {
    return static_cast<int>(std::clamp<long long>(index, 0, last));
}

// A stored index of a two-value item; one past its values shows the first.
int IndexOrFirst(DWORD stored, int last) {
    // The compare is unsigned, so a huge stored DWORD counts as past the end instead of turning
    // negative.
    return stored <= static_cast<DWORD>(last) ? static_cast<int>(stored) : 0;
}

// Two values with language texts: number 0 and number 1.
std::vector<OptionValue> Pair(const WCHAR* (*text)(int), int zeroId, int oneId) {
    // Each number equals its index, so COptionMenu::Apply may store either one.
    return {{0, text(zeroId)}, {1, text(oneId)}};
}

// Size 18 gives index 3. A size that is not in the list gives 0, which is 12.
int IndexOfSize(DWORD size) {
    for (int i = 0; i < static_cast<int>(std::size(kFontSizes)); ++i)
        if (static_cast<DWORD>(kFontSizes[i]) == size)
            return i;
    return 0;
}

}  // namespace

// The static empty string is there because a reference is returned. `current` is not checked, so
// it must lie within the values.
const std::u16string& OptionItem::Text() const {
    static const std::u16string kNone;
    return HasValues() ? values[current].text : kNone;
}

DWORD ReadViewerSetting(const WCHAR* name, DWORD fallback) {
    DWORD value = RegReadDword(HKEY_LOCAL_MACHINE, kViewerSettingsKey, name, kMissing);
    return value == kMissing ? fallback : value;
}

StoredOptions ReadStoredOptions() {
    StoredOptions stored;
    stored.scrollType = ReadViewerSetting(kScrollTypeValue, 1);
    stored.scrollSeconds = ReadViewerSetting(kScrollSecondsValue, 5);
    stored.fontSize = ReadViewerSetting(kFontSizeValue, 14);
    stored.underline = ReadViewerSetting(kUnderlineValue, 1);
    stored.newLine = ReadViewerSetting(kNewLineValue, 1);
    // Brightness lives under the display's key, not the viewer's, so ReadViewerSetting cannot
    // fetch it and the missing mark is tested here.
    DWORD brightness =
        RegReadDword(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Display", u"LCD Brightness", kMissing);
    stored.brightness = brightness == kMissing ? 5 : brightness;
    return stored;
}

// Each item's position must equal the number of its OptionKind, because the panel picks the layout
// of the seconds row by comparing a row index with that kind.
std::vector<OptionItem> BuildOptionItems(const StoredOptions& stored, const WCHAR* (*text)(int id),
                                         DWORD productId) {
    std::vector<OptionItem> items;
    items.push_back({OptionKind::kScrollType, text(kStringScrollType), 0, 0,
                     Pair(text, kStringByPage, kStringByLine)});
    items.back().current = IndexOrFirst(stored.scrollType, 1);

    OptionItem seconds{OptionKind::kScrollSeconds, text(kStringScrollSeconds), 0, 0, {}};
    for (int s = 1; s <= kMaxSeconds; ++s)
        seconds.values.push_back({s, FormatNumber(text(kStringSecondsFormat), s)});
    // Seconds 1 to 60 sit at indexes 0 to 59, so a stored 5 gives 4 and a stored 90 gives 59.
    // Widening comes before the subtraction because an unsigned 0 - 1 would wrap to a huge number
    // and choose 60 seconds instead of 1.
    seconds.current = ClampIndex(static_cast<long long>(stored.scrollSeconds) - 1, kMaxSeconds - 1);
    items.push_back(std::move(seconds));

    int brightnessLabel =
        productId == kTwoDimensionalModel ? kStringBrightness2D : kStringBrightness;
    OptionItem brightness{OptionKind::kBrightness, text(brightnessLabel), 5, 0, {}};
    for (int level = 1; level <= kMaxBrightness; ++level)
        brightness.values.push_back({level, NumberText(level)});
    // The same clamp serves COptionMenu::OnBrightnessChanged, so a stored level and a broadcast
    // one choose alike.
    brightness.current = BrightnessIndex(stored.brightness);
    items.push_back(std::move(brightness));

    OptionItem font{
        OptionKind::kFontSize, text(kStringFontSize), 0, IndexOfSize(stored.fontSize), {}};
    for (int size : kFontSizes)
        font.values.push_back({size, NumberText(size)});
    items.push_back(std::move(font));

    items.push_back(
        {OptionKind::kUnderline, text(kStringUnderline), 0, 0, Pair(text, kStringOff, kStringOn)});
    items.back().current = IndexOrFirst(stored.underline, 1);
    items.push_back({OptionKind::kLineBreaks, text(kStringLineBreaks), 0, 0,
                     Pair(text, kStringHidden, kStringShown)});
    items.back().current = IndexOrFirst(stored.newLine, 1);
    // This item has no values: the chosen table is kept in COptionMenu, and an empty list is what
    // hides the value box and arrows.
    items.push_back({OptionKind::kColours, text(kStringColours), 0, 0, {}});
    return items;
}

// Only computes the new index; the caller stores and applies it. From 60 seconds (index 59) a step
// up gives 0, which is 1 second, while brightness at index 9 stays at 9.
int StepOption(const OptionItem& item, bool up) {
    if (!item.HasValues())
        return item.current;
    int next = item.current + (up ? 1 : -1);
    if (item.kind == OptionKind::kBrightness)
        return std::clamp(next, 0, item.Last());
    if (next > item.Last())
        return 0;
    return next < 0 ? item.Last() : next;
}

int BrightnessIndex(DWORD level) {
    // Clamping before the subtraction keeps level 0 from wrapping: it gives index 0, and level 200
    // gives 9.
    return static_cast<int>(std::clamp<DWORD>(level, 1, kMaxBrightness)) - 1;
}

// With 5, "%d s" becomes "5 s". A text without the mark comes back unchanged, and a null format
// gives an empty string.
std::u16string FormatNumber(const WCHAR* format, int number) {
    std::u16string text = format ? format : u"";
    size_t mark = text.find(u"%d");
    if (mark == std::u16string::npos)
        return text;
    return text.replace(mark, 2, NumberText(number));
}

}  // namespace leafread
