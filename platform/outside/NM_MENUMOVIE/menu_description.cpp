// Reading the menu description text (see menu_description.h) line by line into pages of entries.
#include "menu_description.h"

#include <nemar/trace.h>
#include <nemar/utf.h>

#include <algorithm>

// Turns the bytes of a menu text into a MenuDescription in stages: bytes become UTF-16, the text
// is cut into lines, and each line into tokens that a reader chosen by the first token checks and
// stores. Order matters, since an item joins the page opened last before it. A wrong first line
// rejects the whole text. A bad line after that is logged and leaves the description exactly as it
// was, because the readers store nothing until their line has passed.
NEMAR_TRACE_CHANNEL(menumovie);

namespace menu_movie {
namespace {

constexpr std::u16string_view kSignature = u"nemar-menu";
constexpr std::u16string_view kVersion = u"1";

// A carriage return counts as a blank because lines are cut at '\n' alone; a CR LF file would
// otherwise carry '\r' into the last token of each line.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }

// Splits a line into tokens at blanks; a double-quoted stretch (quotes dropped) may hold blanks,
// also after "key=". nullopt when a quote is not closed.
std::optional<std::vector<std::u16string>> Tokens(std::u16string_view line) {
    std::vector<std::u16string> tokens;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && IsSpace(line[at])) ++at;
        // Trailing blanks end here and add no empty token.
        if (at == line.size()) return tokens;
        std::u16string token;
        while (at < line.size() && !IsSpace(line[at])) {
            // Quoted and bare stretches join within one token: icon="a b"c becomes icon=a bc, and
            // "" alone becomes an empty token.
            if (line[at] != u'"') {
                token += line[at++];
                continue;
            }
            std::size_t close = line.find(u'"', at + 1);
            if (close == std::u16string_view::npos) return std::nullopt;
            token.append(line.substr(at + 1, close - at - 1));
            at = close + 1;
        }
        tokens.push_back(std::move(token));
    }
}

// Blank lines count as comments too. ReadLine relies on this: a line that gets past here holds a
// non-blank, so Tokens gives at least one token and tokens[0] exists.
bool IsComment(std::u16string_view line) {
    std::size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    return first == line.size() || line[first] == u'#' || line[first] == u';';
}

// "key=value" split at the first '='.
bool SplitPair(const std::u16string& token, std::u16string* key, std::u16string* value) {
    // The split may leave the key or the value empty; without '=' both outputs stay untouched.
    std::size_t equals = token.find(u'=');
    if (equals == std::u16string::npos) return false;
    *key = token.substr(0, equals);
    *value = token.substr(equals + 1);
    return true;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// "#RRGGBB" as a COLORREF.
std::optional<COLORREF> Colour(std::u16string_view text) {
    if (text.size() != 7 || text[0] != u'#') return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        // For i = 1 this reads text[3] and text[4], the green pair.
        int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        // "1F" gives 1 * 16 + 15 = 31.
        channels[i] = high * 16 + low;
    }
    // RGB puts red in the lowest byte, so "#1F4E79" is stored as 0x00794E1F, not in the order it
    // is written.
    return RGB(channels[0], channels[1], channels[2]);
}

// Words are what the host compares exactly: printable ASCII without blanks or quotes.
bool IsWord(const std::u16string& word) {
    return !word.empty() && word.size() <= kMaxTextLength &&
           std::all_of(word.begin(), word.end(),
                       [](char16_t c) { return c > u' ' && c < 0x7F && c != u'"'; });
}

// Length counts UTF-16 units, so a symbol beyond U+FFFF takes two. Empty text fits.
bool FitsText(const std::u16string& text) { return text.size() <= kMaxTextLength; }

bool ReadColours(const std::vector<std::u16string>& tokens, MenuColours* colours) {
    // Works on a copy so that a bad token late in the line drops the line's earlier colours too.
    // Starting from the current colours lets keys the line omits keep their values.
    MenuColours read = *colours;
    struct Slot {
        std::u16string_view key;
        COLORREF MenuColours::*field;
    };
    // The one-colour keys map to their fields here; "background" stays apart because it fills two.
    const Slot kSlots[] = {
        {u"tile", &MenuColours::tile},   {u"pressed", &MenuColours::pressed},
        {u"label", &MenuColours::label}, {u"icon", &MenuColours::icon},
        {u"accent", &MenuColours::accent}, {u"title", &MenuColours::title},
    };
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        std::u16string key, value;
        if (!SplitPair(tokens[i], &key, &value)) return false;
        if (key == u"background") {
            // One colour, or the top and bottom of a vertical gradient.
            std::size_t comma = value.find(u',');
            // Without a comma, substr(0, npos) takes the whole value and both ends get the same
            // colour. A second comma lands in the bottom part, which Colour then rejects by its
            // length.
            auto top = Colour(std::u16string_view(value).substr(0, comma));
            auto bottom = comma == std::u16string::npos
                              ? top
                              : Colour(std::u16string_view(value).substr(comma + 1));
            if (!top || !bottom) return false;
            read.backgroundTop = *top;
            read.backgroundBottom = *bottom;
            continue;
        }
        auto slot = std::find_if(std::begin(kSlots), std::end(kSlots),
                                 [&](const Slot& s) { return s.key == key; });
        auto colour = Colour(value);
        // The slot must be checked before it is dereferenced below. When a key is repeated, the
        // later pair wins.
        if (slot == std::end(kSlots) || !colour) return false;
        read.*(slot->field) = *colour;
    }
    *colours = read;
    return true;
}

// "grid 4x2".
bool ReadGrid(const std::vector<std::u16string>& tokens, MenuDescription* description) {
    if (tokens.size() != 2) return false;
    const std::u16string& text = tokens[1];
    if (text.size() != 3 || text[1] != u'x') return false;
    // One digit stands on each side: "4x2" gives 4 columns and 2 rows. Any other character falls
    // below 0 or above 9, so the range check catches it. The check also keeps zero out of the tile
    // geometry, which divides by both numbers.
    int columns = text[0] - u'0', rows = text[2] - u'0';
    if (columns < 1 || columns > kMaxColumns || rows < 1 || rows > kMaxRows) return false;
    description->columns = columns;
    description->rows = rows;
    return true;
}

bool ReadCondition(const std::u16string& text, Condition* condition) {
    std::size_t equals = text.find(u'=');
    // An '=' at the front is refused before text[equals - 1] is read, as equals - 1 would wrap
    // around.
    if (equals == std::u16string::npos || equals == 0) return false;
    // In "A!=B" the '=' is at 2 with '!' before it, so the variable is "A", the value "B" and
    // equal is false. "!=B" leaves an empty name and fails below, while an empty value is allowed.
    condition->equal = text[equals - 1] != u'!';
    condition->variable = text.substr(0, condition->equal ? equals : equals - 1);
    condition->value = text.substr(equals + 1);
    return !condition->variable.empty() && FitsText(condition->variable) &&
           FitsText(condition->value);
}

// "item WORD LABEL [icon=TEXT] [when VAR=VALUE | when VAR!=VALUE]..."
bool ReadItem(const std::vector<std::u16string>& tokens, MenuItem* item) {
    if (tokens.size() < 3 || !IsWord(tokens[1]) || !FitsText(tokens[2])) return false;
    item->word = tokens[1];
    item->label = tokens[2];
    for (std::size_t i = 3; i < tokens.size(); ++i) {
        std::u16string key, value;
        // A "when" with nothing after it falls through to the pair test, has no '=' and fails the
        // line. Otherwise ++i takes the condition token too, so the loop does not read it as an
        // option.
        if (tokens[i] == u"when" && i + 1 < tokens.size()) {
            Condition condition;
            if (!ReadCondition(tokens[++i], &condition)) return false;
            item->conditions.push_back(std::move(condition));
        } else if (SplitPair(tokens[i], &key, &value) && key == u"icon" && FitsText(value)) {
            item->icon = value;
        } else {
            return false;
        }
    }
    return true;
}

// One line after the signature; false when it does not read.
bool ReadLine(const std::vector<std::u16string>& tokens, MenuDescription* description) {
    const std::u16string& keyword = tokens[0];
    if (keyword == u"colours") return ReadColours(tokens, &description->colours);
    if (keyword == u"grid") return ReadGrid(tokens, description);
    if (keyword == u"page") {
        if (tokens.size() != 2 || !FitsText(tokens[1]) || description->pages.size() >= kMaxPages)
            return false;
        description->pages.push_back({tokens[1], {}});
        return true;
    }
    if (keyword == u"item") {
        // Filled apart from the page, so a line that fails halfway adds no partial entry.
        MenuItem item;
        if (!ReadItem(tokens, &item)) return false;
        // An item before any page line opens a page without a title.
        if (description->pages.empty()) description->pages.push_back({});
        std::vector<MenuItem>& items = description->pages.back().items;
        if (items.size() >= kMaxItemsPerPage) return false;
        items.push_back(std::move(item));
        return true;
    }
    return false;
}

}  // namespace

std::optional<MenuDescription> ParseMenuDescription(std::u16string_view text) {
    MenuDescription description;
    bool signed_ = false;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find(u'\n');
        std::u16string_view line = text.substr(0, end);
        // The last line needs no '\n': it is taken whole and the rest becomes empty, which ends
        // the loop.
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
        // Comments and blank lines count as well, so the number in the warning matches the line in
        // the file.
        ++lineNumber;
        if (IsComment(line)) continue;
        auto tokens = Tokens(line);
        if (!signed_) {
            if (!tokens || tokens->size() != 2 || (*tokens)[0] != kSignature ||
                (*tokens)[1] != kVersion)
                return std::nullopt;
            signed_ = true;
            continue;
        }
        if (!tokens || !ReadLine(*tokens, &description))
            NEMAR_WARN("line %d of the menu does not read; skipped", lineNumber);
    }
    // Reached without a signature when the text is empty or holds only comments. A signature alone
    // is a valid description with no pages.
    if (!signed_) return std::nullopt;
    return description;
}

std::optional<MenuDescription> ParseMenuBytes(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        // Low byte first: 41 00 gives 'A'. The unsigned casts keep bytes from 0x80 up from
        // sign-extending into the other half. An odd last byte is dropped.
        for (std::size_t at = 2; at + 1 < bytes.size(); at += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
        return ParseMenuDescription(text);
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return ParseMenuDescription(nemar::Utf8ToUtf16(bytes));
}

// Reads the description rather than what is shown, so the variables of hidden entries are named
// too.
std::vector<std::u16string> ConditionVariables(const MenuDescription& description) {
    std::vector<std::u16string> names;
    for (const MenuPage& page : description.pages)
        for (const MenuItem& item : page.items)
            for (const Condition& condition : item.conditions)
                if (std::find(names.begin(), names.end(), condition.variable) == names.end())
                    names.push_back(condition.variable);
    return names;
}

}  // namespace menu_movie
