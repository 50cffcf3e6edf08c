// Special headwords and the first character of each dictionary.
#include "engine/dic_headword_rules.h"

#include "engine/dic_id_sets.h"
#include "engine/dic_text_writer.h"

#include <algorithm>
#include <iterator>

namespace {

// Recognises a small set of headwords for given dictionary ids, supplies the form they are
// searched by, and gives the text from which browsing a dictionary starts. Both special tests and
// DicSpecialHeadwordForm go through FindSpecial, which narrows the table to one id's rows and lets
// Matches try them in turn. WriteForm then writes the row's form, or copies the text when there is
// none. The browsing text comes from a separate table of id ranges, scanned from the top. The
// tables are constant and nothing is kept between calls, but DicIsSpecialHeadword8 may change the
// caller's text.
enum class Match {
    Exact,        // the whole headword
    Prefix,       // its first `length` characters
    StartsWith3,  // any headword whose first character is the digit 3
};

// Both spellings in a row must name the same headword, because the width of the caller's text
// alone decides which of them is compared.
struct SpecialHeadword {
    // Several rows may share an id; they are tried from top to bottom and the first that fits
    // supplies the form.
    std::uint16_t id;
    Match match;
    // One count serves both spellings, so a prefix must be as long in bytes as in UTF-16 units,
    // which holds for ASCII.
    std::uint8_t length;   // characters compared for Match::Prefix
    const char* bytes;     // the headword in the 8-bit form
    const char16_t* wide;  // the headword in UTF-16
    // It has to be ASCII because WriteForm widens each char with a plain cast: where char is
    // signed, a byte such as 0xE9 would become the unit 0xFFE9.
    const char* form;      // its search form (ASCII); null: the headword itself
};

// clang-format off
constexpr SpecialHeadword kSpecialHeadwords[] = {
    {0x0100, Match::Exact, 0, "911", u"911", "nine11"},
    {0x0100, Match::Exact, 0, "999", u"999", "nine99"},
    {0x0100, Match::Exact, 0, "24-7", u"24-7", "twentyfour-seven"},
    {0x0106, Match::Prefix, 4, "9-11", u"9-11", "nineeleven"},
    {0x0106, Match::Exact, 0, "24/7", u"24/7", "twentyfourseven"},
    {0x0107, Match::Exact, 0, "11-S", u"11-S", "onceonce2"},
    {0x0107, Match::Exact, 0, "11-s", u"11-s", "onceonce2"},
    {0x0108, Match::Exact, 0, "catch-22", u"catch-22", "catchtwentytwo"},
    {0x0109, Match::Exact, 0, "25 de Abril", u"25 de Abril", "abril"},
    {0x0109, Match::Exact, 0, "25 de abril", u"25 de abril", "abril"},
    {0x0109, Match::Exact, 0, "7 de setembro", u"7 de setembro", "setembro"},
    {0x010C, Match::Prefix, 3, "911", u"911", "nineoneone"},
    {0x010C, Match::Prefix, 3, "999", u"999", "nineninenine"},
    {0x010C, Match::Exact, 0, "ear, nose and throat department",
     u"ear, nose and throat department", "earnoseandthroatdepartment"},
    {0x010C, Match::Exact, 0, "ear, nose and throat specialist",
     u"ear, nose and throat specialist", "earnoseandthroatspecialist"},
    {0x010D, Match::Exact, 0, "a/s", u"a/s", "as"},
    {0x010D, Match::Exact, 0, "c/o", u"c/o", "co"},
    {0x010D, Match::Exact, 0, "kW/h", u"kW/h", "kwh"},
    {0x010D, Match::Exact, 0, "M\\se\\s", u"M\\se\\s", "me"},
    {0x010D, Match::Exact, 0, "s/c", u"s/c", "sc"},
    {0x010D, Match::Exact, 0, "S/S", u"S/S", "ss"},
    {0x010E, Match::Exact, 0, "A-1", u"A-1", "a"},
    {0x010E, Match::Exact, 0, "a-1", u"a-1", "a"},
    {0x010E, Match::Exact, 0, "9-11", u"9-11", "nineoneone"},
    {0x0120, Match::Exact, 0, "911", u"911", "nine11"},
    {0x0120, Match::Exact, 0, "24-7", u"24-7", "twentyfour-seven"},
    // The 8-bit form of this Russian headword is code page 1251.
    {0x0201, Match::Exact, 0, "CD-\xEF\xEB\xE5\xE5\xF0", u"CD-плеер", nullptr},
    {0x0302, Match::StartsWith3, 0, "", u"", "sannianyigezhouqi"},
    {0x0306, Match::StartsWith3, 0, "", u"", "sannianyigezhouqi"},
    {0x030C, Match::StartsWith3, 0, "", u"", "sannianyigezhouqi"},
    {0x030E, Match::StartsWith3, 0, "", u"", "sannianyigezhouqi"},
    {0x0513, Match::Exact, 0, "G20", u"G20", "g9"},
    {0x0513, Match::Exact, 0, "g20", u"g20", "g9"},
    {0x0513, Match::Exact, 0, "9/11", u"9/11", "nineeleven"},
    {0x0516, Match::Exact, 0, "G20", u"G20", "g9"},
    {0x0516, Match::Exact, 0, "g20", u"g20", "g9"},
    {0x0516, Match::Exact, 0, "9/11", u"9/11", "nineeleven"},
};
// clang-format on

// Rows are grouped by id in rising order, so a key looks only at its own id's rows.
constexpr bool SpecialsSortedById() {
    for (std::size_t i = 1; i < std::size(kSpecialHeadwords); ++i) {
        // Equal neighbours pass, since an id may own several rows; only a step down fails.
        if (kSpecialHeadwords[i].id < kSpecialHeadwords[i - 1].id)
            return false;
    }
    return true;
}
// The binary search in FindSpecial relies on this order. A row added in the wrong place stops the
// build instead of making some headwords impossible to find.
static_assert(SpecialsSortedById());

// Compares the text with one row, character by character and with case significant. The text must
// be non-null and terminated; FindSpecial checks for null before it calls.
template <typename Char, typename Pattern>
bool Matches(const SpecialHeadword& entry, const Char* text, const Pattern* pattern) {
    // The row's spelling is empty here and is not looked at. An empty text fails as well, because
    // its terminator is not the digit.
    if (entry.match == Match::StartsWith3)
        return text[0] == Char('3');
    std::uint32_t i = 0;
    for (;; ++i) {
        // Tested before the characters are compared, so whatever follows the prefix is ignored:
        // with length 3, "911 call" matches "911" once i reaches 3. A shorter text such as "91"
        // has already failed at its terminator.
        if (entry.match == Match::Prefix && i == entry.length)
            return true;
        // The cast brings the pattern to the text's own type. Without it a byte such as 0xEF would
        // be negative in a signed char text but 239 in the unsigned pattern, and the two would
        // never be equal.
        if (text[i] != static_cast<Char>(pattern[i]))
            return false;
        // Both sides are equal at this point, so a zero means that text and pattern ended
        // together.
        if (text[i] == 0)
            return true;
    }
}

// Returns the first row of the id that fits the text, or null when the text is null, the id has no
// rows or none of them fits. The result points into the constant table, so it stays valid after
// the text changes.
template <typename Char>
const SpecialHeadword* FindSpecial(const Char* text, std::uint32_t id) {
    if (text == nullptr)
        return nullptr;
    // Gives the first row whose id is not below the wanted one. For 0x0107 that is the sixth row,
    // "11-S"; for 0x0101, which has no rows, it is the first row of 0x0106, and the loop below
    // ends at once on the differing id.
    const SpecialHeadword* first = std::lower_bound(
        std::begin(kSpecialHeadwords), std::end(kSpecialHeadwords), id,
        [](const SpecialHeadword& entry, std::uint32_t value) { return entry.id < value; });
    for (const SpecialHeadword* row = first; row != std::end(kSpecialHeadwords) && row->id == id;
         ++row) {
        const SpecialHeadword& entry = *row;
        bool match = false;
        if constexpr (sizeof(Char) == 1)
            match = Matches(entry, text, reinterpret_cast<const unsigned char*>(entry.bytes));
        else
            match = Matches(entry, text, entry.wide);
        if (match)
            return &entry;
    }
    return nullptr;
}

// The special test of dictionary 0x010C also answers yes for any headword whose first nine
// characters are "ear, nose" (its search form still needs the whole headword).
template <typename Char>
bool EarNosePrefix(const Char* text, std::uint32_t id) {
    static constexpr char kPrefix[] = "ear, nose";
    if (id != 0x010C || text == nullptr)
        return false;
    // No length check is needed: a text shorter than the prefix differs at its terminator, and the
    // loop returns before reading past it.
    for (std::uint32_t i = 0; kPrefix[i] != '\0'; ++i) {
        if (text[i] != static_cast<Char>(kPrefix[i]))
            return false;
    }
    return true;
}

// Writes either the row's form or the text itself through the bounded writer. A headword accepted
// by EarNosePrefix alone has no row, so "ear, nose clinic" is copied unchanged.
template <typename Char>
Char* WriteForm(Char* out, std::uint32_t capacity, const SpecialHeadword* entry, const Char* text) {
    DicTextWriter<Char> writer(out, capacity);
    // A row may match and still carry no form, as the Russian one does; it then takes the copying
    // branch like an ordinary headword.
    if (entry != nullptr && entry->form != nullptr) {
        for (const char* p = entry->form; *p != '\0'; ++p)
            writer.Put(static_cast<Char>(*p));
    } else {
        // The null test lets a null text come out as an empty result.
        for (const Char* p = text; p != nullptr && *p != 0; ++p)
            writer.Put(*p);
    }
    return writer.Finish();
}

// First characters of the dictionaries: the UTF-16 text and the 8-bit bytes of each value.
struct FirstChar {
    // Points at one of the range lists below; the count travels beside it because the pointer no
    // longer knows the array's size.
    const DicIdRange* ids;
    std::size_t idCount;
    const char16_t* wide;
    // For U+0430 the bytes are 0x30, which is the character '0', and then 0x04; for U+3042 they
    // are 0x42 and 0x30, which read as "B0".
    const char* bytes;
};

// clang-format off
const DicIdRange kAtSign[] = {{0x0000, 0x0000}, {0x0004, 0x0004}, {0x0801, 0x0801}, {0x0803, 0x0803}};
const DicIdRange kJamoCp949[] = {{0x0001, 0x0001}, {0x0005, 0x0005}, {0x0601, 0x0601}, {0x0650, 0x0659}};
const DicIdRange kJamo[] = {
    {0x0008, 0x000A}, {0x000D, 0x000D}, {0x0017, 0x0017}, {0x0112, 0x0112}, {0x0114, 0x0114},
    {0x0310, 0x0310}, {0x0604, 0x0606}, {0x0609, 0x0609}, {0x060F, 0x060F}, {0x0611, 0x0611},
    {0x0613, 0x0613}, {0x0A15, 0x0A15}, {0x0A17, 0x0A18}, {0x0B00, 0x0B00}, {0x0B03, 0x0B03},
    {0x0B05, 0x0B05}, {0x0D00, 0x0D00}, {0x0D04, 0x0D04}, {0xFE01, 0xFE01},
};
const DicIdRange kHanOne[] = {
    {0x000B, 0x000B}, {0x000F, 0x000F}, {0x0019, 0x0019}, {0x0301, 0x0301}, {0x0305, 0x0305},
    {0x030A, 0x030B}, {0x0311, 0x0311}, {0x050F, 0x0510}, {0x0514, 0x0514}, {0x0517, 0x0517},
    {0x0607, 0x0607}, {0x060B, 0x060B}, {0x0701, 0x0701}, {0x0704, 0x0704}, {0x0B02, 0x0B02},
    {0x0C01, 0x0C01}, {0x0C05, 0x0C05}, {0x0C0A, 0x0C0B}, {0x0D01, 0x0D01}, {0x0D05, 0x0D05},
};
const DicIdRange kHiraganaA[] = {
    {0x000E, 0x000E}, {0x0018, 0x0018}, {0x050E, 0x050E}, {0x060A, 0x060A}, {0x0700, 0x0700},
    {0x0703, 0x0703}, {0x0B01, 0x0B01},
};
const DicIdRange kAce[] = {{0x0105, 0x0105}};
const DicIdRange kCapitalA[] = {
    {0x0106, 0x0111}, {0x0115, 0x0116}, {0x0118, 0x0119}, {0x0207, 0x0207}, {0x0300, 0x0300},
    {0x0304, 0x0304}, {0x0308, 0x0309}, {0x0503, 0x0504}, {0x0508, 0x0508}, {0x050A, 0x050D},
    {0x0802, 0x0802}, {0x0902, 0x0903}, {0x0A11, 0x0A12},
};
const DicIdRange kAlpha[] = {{0x0117, 0x0117}};
const DicIdRange kCyrillicA[] = {{0x0201, 0x0203}, {0x0205, 0x0206}, {0x0208, 0x0208}};
const DicIdRange kAAcute[] = {{0x0209, 0x0209}};
const DicIdRange kAGrave[] = {{0x0807, 0x0807}, {0x0900, 0x0900}};
const DicIdRange kOne[] = {{0x0A04, 0x0A04}};
// Their UTF-16 value is a byte pair packed into one unit, not a Unicode letter: 0xA1B0 is the
// bytes B0 A1 with the low byte first.
const DicIdRange kCp936First[] = {{0x0401, 0x0401}, {0x0405, 0x0405}, {0x040A, 0x040B},
                                  {0xFE05, 0xFE05}, {0xFE09, 0xFE09}};
const DicIdRange kCp950First[] = {{0xFE07, 0xFE07}};
const DicIdRange kSmallA[] = {
    {0x0002, 0x0003}, {0x0006, 0x0007}, {0x000C, 0x000C}, {0x0010, 0x0016}, {0x0100, 0x0104},
    {0x0120, 0x0120}, {0x0200, 0x0200}, {0x0204, 0x0204}, {0x0302, 0x0303}, {0x0306, 0x0307},
    {0x030C, 0x030F}, {0x0312, 0x0312}, {0x0400, 0x0400}, {0x0402, 0x0404}, {0x0406, 0x0409},
    {0x040C, 0x040F}, {0x0500, 0x0502}, {0x0505, 0x0507}, {0x0509, 0x0509}, {0x0511, 0x0511},
    {0x0513, 0x0513}, {0x0515, 0x0516}, {0x0518, 0x0518}, {0x0600, 0x0600}, {0x0602, 0x0603},
    {0x0608, 0x0608}, {0x060C, 0x060E}, {0x0610, 0x0610}, {0x0612, 0x0612}, {0x0614, 0x0614},
    {0x0702, 0x0702}, {0x0800, 0x0800}, {0x0804, 0x0806}, {0x0808, 0x0817}, {0x0901, 0x0901},
    {0x0A00, 0x0A00}, {0x0A02, 0x0A03}, {0x0A05, 0x0A06}, {0x0A09, 0x0A09}, {0x0A0B, 0x0A0F},
    {0x0A13, 0x0A14}, {0x0A16, 0x0A16}, {0x0B04, 0x0B04}, {0x0B07, 0x0B08}, {0x0C00, 0x0C00},
    {0x0C02, 0x0C04}, {0x0C06, 0x0C09}, {0x0C0C, 0x0C0F}, {0x0D02, 0x0D03}, {0x0D06, 0x0D07},
    {0xFE00, 0xFE00}, {0xFE04, 0xFE04}, {0xFE06, 0xFE06}, {0xFE08, 0xFE08},
};

// Expands to the first two fields of a FirstChar row. The argument must be the array itself, since
// std::size does not accept a pointer.
#define NEMAR_DIC_IDS(ranges) ranges, std::size(ranges)
// A UTF-16 value in the 8-bit form is its two bytes, low byte first (so it may be empty or
// look like ASCII); only the jamo of the Korean code-page dictionaries have a real 949 form.
const FirstChar kFirstChars[] = {
    {NEMAR_DIC_IDS(kAtSign), u"@", "@"},
    {NEMAR_DIC_IDS(kJamoCp949), u"\u3131", "\xA4\xA1"},
    {NEMAR_DIC_IDS(kJamo), u"\u3131", "11"},
    {NEMAR_DIC_IDS(kHanOne), u"\u4E00", ""},
    {NEMAR_DIC_IDS(kHiraganaA), u"\u3042", "B0"},
    {NEMAR_DIC_IDS(kAce), u"ace", "ace"},
    {NEMAR_DIC_IDS(kCapitalA), u"A", "A"},
    {NEMAR_DIC_IDS(kAlpha), u"\u0391", "\x91\x03"},
    {NEMAR_DIC_IDS(kCyrillicA), u"\u0430", "0\x04"},
    {NEMAR_DIC_IDS(kAAcute), u"\u00E1", "\xE1"},
    {NEMAR_DIC_IDS(kAGrave), u"\u00E0", "\xE0"},
    {NEMAR_DIC_IDS(kOne), u"1", "1"},
    {NEMAR_DIC_IDS(kCp936First), u"\xA1B0", "\xB0\xA1"},
    {NEMAR_DIC_IDS(kCp950First), u"\x40A4", "\xA4@"},
    {NEMAR_DIC_IDS(kSmallA), u"a", "a"},
};
#undef NEMAR_DIC_IDS
// clang-format on

}  // namespace

// The row is found before the text is touched. After a rewrite the text is "nineeleven", which has
// no row, so a second call on the same buffer returns 0, while DicSpecialHeadwordForm still yields
// the same form by copying it.
int DicIsSpecialHeadword8(char* text, std::uint32_t capacity, std::uint32_t id) {
    const SpecialHeadword* entry = FindSpecial(text, id);
    if (entry == nullptr)
        return EarNosePrefix(text, id) ? 1 : 0;
    // A "9/11" query of the two Chinese-English dictionaries is searched as spelled out.
    static constexpr char kNineEleven[] = "nineeleven";
    // In these two dictionaries the leading '9' singles out the "9/11" row, as their other rows
    // start with "G" or "g". The size counts the terminator, so the buffer must hold 11 bytes.
    if ((id == 0x0513 || id == 0x0516) && entry->form != nullptr && entry->bytes[0] == '9' &&
        capacity >= sizeof(kNineEleven)) {
        for (std::uint32_t i = 0; i < sizeof(kNineEleven); ++i)
            text[i] = kNineEleven[i];
    }
    return 1;
}

int DicIsSpecialHeadword16(const char16_t* text, std::uint32_t id) {
    return (FindSpecial(text, id) != nullptr || EarNosePrefix(text, id)) ? 1 : 0;
}

// The capacity counts char16_t units when wide is set and bytes otherwise. Text and out must both
// have the width that the flag names, because the casts cannot check it.
void* DicSpecialHeadwordForm(std::uint32_t id, int wide, void* out, std::uint32_t capacity,
                             const void* text) {
    if (wide) {
        const auto* wideText = static_cast<const char16_t*>(text);
        return WriteForm(static_cast<char16_t*>(out), capacity, FindSpecial(wideText, id),
                         wideText);
    }
    const auto* byteText = static_cast<const char*>(text);
    return WriteForm(static_cast<char*>(out), capacity, FindSpecial(byteText, id), byteText);
}

// There is no capacity argument, so out must have room for kDicFirstCharCapacity units. The
// longest value, "ace", fills exactly four with its terminator; a longer one in the table would
// need that constant raised.
void DicFirstCharOfDictionary(void* out, std::uint32_t id, int eightBit) {
    if (out == nullptr)
        return;
    const FirstChar* found = nullptr;
    // The first row whose ranges hold the id wins, so the order of the rows would matter if two
    // lists ever shared an id.
    for (const FirstChar& entry : kFirstChars) {
        if (DicIdInRanges(id, entry.ids, entry.idCount)) {
            found = &entry;
            break;
        }
    }
    if (eightBit) {
        auto* bytes = static_cast<char*>(out);
        std::uint32_t i = 0;
        // With no row found the loop does not run and i stays 0, so just the terminator is
        // written: id 0x0113, which is in none of the lists, gives an empty text.
        for (; found != nullptr && found->bytes[i] != '\0'; ++i)
            bytes[i] = found->bytes[i];
        bytes[i] = '\0';
    } else {
        auto* wide = static_cast<char16_t*>(out);
        std::uint32_t i = 0;
        for (; found != nullptr && found->wide[i] != 0; ++i)
            wide[i] = found->wide[i];
        wide[i] = 0;
    }
}
