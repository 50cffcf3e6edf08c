// Reading the strip's colours and picture from a theme folder (see strip_theme.h).
#include "strip_theme.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace nm_taskbar {
namespace {

// A colours file is a handful of lines; anything longer is not one.
constexpr DWORD kMaxColoursBytes = 4096;

// Gives 0..15 for a digit of either case and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Trailing spaces and the carriage return of a CRLF line are dropped, but a space before '#' makes
// the value invalid. Exactly seven characters must remain: "#5AA0F0" gives 90, 160 and 240.
std::optional<COLORREF> Colour(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channel[i] = high * 16 + low;
    }
    // A COLORREF holds red in its lowest byte, so the channels go through RGB instead of being
    // read as one hex number.
    return RGB(channel[0], channel[1], channel[2]);
}

// The file as 8-bit text: UTF-16LE is narrowed (the names and values are ASCII).
std::string Narrow(std::string_view bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE) {
        // Left in place, the mark would become part of the first line's name and that name would
        // match no slot.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    std::string text;
    // Takes the low byte of each pair; a nonzero high byte turns the character into '?', and an
    // odd last byte is ignored.
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2)
        text += bytes[at + 1] == 0 ? bytes[at] : '?';
    return text;
}

std::optional<std::string> ReadSmallFile(const std::u16string& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes(kMaxColoursBytes, '\0');
    DWORD read = 0;
    BOOL ok = ReadFile(file, bytes.data(), kMaxColoursBytes, &read, nullptr);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    // Cuts the buffer to what was read, or its zero padding would be parsed as text.
    bytes.resize(read);
    return bytes;
}

}  // namespace

// Starts from the built-in colours and overwrites only those a valid line names, so an empty input
// returns the defaults. When a name occurs twice, the later valid line wins.
StripTheme ReadStripColours(std::string_view bytes) {
    struct Slot {
        std::string_view name;
        COLORREF StripTheme::*field;
    };
    const Slot kSlots[] = {
        {"background", &StripTheme::background}, {"text", &StripTheme::text},
        {"gauge", &StripTheme::gauge},           {"low", &StripTheme::low},
        {"accent", &StripTheme::accent},         {"idle", &StripTheme::idle},
    };
    StripTheme theme;
    std::string text = Narrow(bytes);
    // The views below point into text, which must therefore stay alive and unchanged throughout
    // the loop.
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The last line may lack a newline. It needs its own case because npos + 1 wraps to 0,
        // which would hand back the same rest and loop forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '#' || equals == std::string_view::npos)
            continue;
        // The name is compared untrimmed and with case, so "text =#FFFFFF" is skipped.
        std::string_view name = line.substr(0, equals);
        auto slot = std::find_if(std::begin(kSlots), std::end(kSlots),
                                 [&](const Slot& s) { return s.name == name; });
        auto colour = Colour(line.substr(equals + 1));
        if (slot != std::end(kSlots) && colour) theme.*(slot->field) = *colour;
    }
    return theme;
}

// The colours and the picture load independently: a missing colours file leaves the default
// colours, and a picture that fails to load leaves a null handle, for which PaintStrip fills the
// background.
LoadedTheme LoadStripTheme(const std::u16string& themeFolder) {
    LoadedTheme loaded;
    const std::u16string folder = themeFolder + u"\\TaskBar\\";
    if (auto colours = ReadSmallFile(folder + u"colours.txt"))
        loaded.colours = ReadStripColours(*colours);
    // Zero width and height without LR_DEFAULTSIZE keep the bitmap's own size; the painter
    // stretches it to the strip.
    loaded.picture = static_cast<HBITMAP>(
        LoadImageW(nullptr, (folder + u"strip.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    return loaded;
}

}  // namespace nm_taskbar
