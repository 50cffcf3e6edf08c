// REGEDIT4 text pieces: root paths, quoted strings, hex lists and value data (see
// reg_text_format.h).
#include "reg_text_format.h"

#include <nemar/utf.h>
#include <winreg.h>

#include <cctype>
#include <cstdio>

namespace nemar::registry {

namespace {

// Converts registry root paths, strings and value data to and from REGEDIT4 text. FormatRegData
// picks the output form: a REG_SZ goes through PlainText and then QuoteRegString, a four-byte
// REG_DWORD becomes a number, and whatever fits neither falls back to HexList, which can carry
// arbitrary bytes. ParseQuotedString and ParseHexList undo the quoted and hex forms and return
// nothing on malformed input. Both root lookups share one table, and the functions keep no state
// between calls.
struct RootSpelling {
    HKEY key;
    const char* longName;
    const char* shortName;
};
// ParseRootPath accepts either spelling, while RootName returns only the long one, so paths built
// from it use the full root name.
const RootSpelling kRootSpellings[] = {
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
    {HKEY_USERS, "HKEY_USERS", "HKU"},
};

// Bytes per line of a wrapped hex list ("xx," each), as regedit lays them out: 76 columns.
constexpr std::size_t kHexLineWidth = 76;

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative values other than EOF,
        // which a plain char above 0x7f can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// True when the UTF-8 text survives a round trip through UTF-16 unchanged.
bool IsValidUtf8(std::string_view text) {
    return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The text of a REG_SZ whose bytes are exactly UTF-16 text plus one terminator, with no NUL
// inside and no unpaired surrogate; nothing otherwise (it is then written as hex).
std::optional<std::u16string> PlainText(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string text;
    // Stops before the last two bytes, which are checked separately as the terminator. For 41 00
    // 00 00 the loop takes only "A"; for 00 00 it takes nothing and the result is an empty text,
    // while zero bytes were already refused above.
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 2) {
        char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (c == 0)
            return std::nullopt;
        text.push_back(c);
    }
    if (bytes[bytes.size() - 2] != 0 || bytes[bytes.size() - 1] != 0)
        return std::nullopt;
    if (Utf8ToUtf16(Utf16ToUtf8(text)) != text)
        return std::nullopt;
    return text;
}

std::string HexList(std::string_view bytes, std::size_t firstLineWidth) {
    std::string out;
    std::size_t column = firstLineWidth;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof(byte), "%02x", static_cast<unsigned char>(bytes[i]));
        out += byte;
        column += 2;
        if (i + 1 < bytes.size()) {
            out += ',';
            ++column;
            // Wraps when another "xx," would pass the limit. After a four-character "hex:" the
            // column reaches 76 at the 24th byte, so the backslash follows it; continuation lines
            // start at column 2 and also hold 24 bytes. The last byte gets neither comma nor wrap,
            // so the list cannot end in a dangling continuation.
            if (column + 3 > kHexLineWidth) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    return out;
}

}  // namespace

bool ParseRootPath(std::string_view path, HKEY* root, std::u16string* subKey) {
    std::size_t slash = path.find('\\');
    // Without a backslash, slash is npos and substr takes the whole path, so "HKLM" alone yields
    // the root with an empty sub-key.
    std::string_view rootName = path.substr(0, slash);
    for (const RootSpelling& spelling : kRootSpellings) {
        if (EqualsAsciiNoCase(rootName, spelling.longName) ||
            EqualsAsciiNoCase(rootName, spelling.shortName)) {
            *root = spelling.key;
            *subKey = slash == std::string_view::npos ? std::u16string()
                                                      : Utf8ToUtf16(path.substr(slash + 1));
            return true;
        }
    }
    return false;
}

const char* RootName(HKEY root) {
    for (const RootSpelling& spelling : kRootSpellings) {
        if (spelling.key == root)
            return spelling.longName;
    }
    return nullptr;
}

std::string QuoteRegString(std::u16string_view text) {
    std::string out = "\"";
    for (char c : Utf16ToUtf8(text)) {
        // Testing single bytes is enough, since bytes of a multi-byte UTF-8 sequence are 0x80 or
        // higher and cannot equal either character.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<std::u16string> ParseQuotedString(std::string_view* text) {
    std::string_view rest = *text;
    if (rest.empty() || rest.front() != '"')
        return std::nullopt;
    rest.remove_prefix(1);
    std::string utf8;
    while (true) {
        if (rest.empty())
            return std::nullopt;
        char c = rest.front();
        rest.remove_prefix(1);
        if (c == '"')
            break;
        if (c == '\\') {
            // The escaped character is consumed here and appended below, so \" does not reach the
            // closing-quote test. The caller's view moves only on success; on failure it still
            // points at the opening quote.
            if (rest.empty() || (rest.front() != '\\' && rest.front() != '"'))
                return std::nullopt;
            c = rest.front();
            rest.remove_prefix(1);
        }
        utf8 += c;
    }
    if (!IsValidUtf8(utf8))
        return std::nullopt;
    *text = rest;
    return Utf8ToUtf16(utf8);
}

std::optional<std::string> ParseHexList(std::string_view text) {
    std::string bytes;
    text = Trim(text);
    if (text.empty())
        return bytes;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        // An empty item rejects "01,,02" and also a trailing comma, which leaves an empty
        // remainder for the next round. Continuation backslashes are not hex digits, so wrapped
        // lines must be joined before parsing.
        if (item.empty() || item.size() > 2)
            return std::nullopt;
        int value = 0;
        for (char c : item) {
            int digit = HexDigit(c);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<char>(value));
        if (comma == std::string_view::npos)
            return bytes;
        text.remove_prefix(comma + 1);
    }
}

std::string FormatRegData(DWORD type, std::string_view bytes, std::size_t firstLineWidth) {
    if (type == REG_SZ) {
        if (auto text = PlainText(bytes))
            return QuoteRegString(*text);
    }
    // A REG_DWORD of another size keeps its exact bytes by falling through to hex(4).
    if (type == REG_DWORD && bytes.size() == 4) {
        DWORD value = 0;
        // Stored bytes are little-endian, so they are read from the last to the first: 0a 00 00 00
        // becomes dword:0000000a.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        char text[20];
        std::snprintf(text, sizeof(text), "dword:%08x", value);
        return text;
    }
    char prefix[20];
    if (type == REG_BINARY)
        std::snprintf(prefix, sizeof(prefix), "hex:");
    else
        std::snprintf(prefix, sizeof(prefix), "hex(%x):", type);
    std::string out = prefix;
    // The prefix counts towards the first line's width, so HexList starts at the column where its
    // first digit really lands.
    return out + HexList(bytes, firstLineWidth + out.size());
}

}  // namespace nemar::registry
