// DicCompareKeys and its dispatch by dictionary id, with the plain code orders and the orders
// that move a few letters (Spanish, German, Vietnamese, Cyrillic, Nordic, Turkish). The weight
// orders are in dic_script_orders.cpp, the Korean ones in dic_korean_order.cpp.
#include "engine/dic_collation.h"

#include "engine/dic_collation_walk.h"
#include "engine/dic_id_sets.h"

#include <algorithm>
#include <iterator>

namespace {

enum class Order {
    Bytes,  // ids not in the table: byte order whatever the keys' form
    Units,  // unit order, byte order for 8-bit keys
    Korean,
    Japanese,
    Spanish,
    German,
    Vietnamese,
    Cyrillic,
    Turkish,
    Nordic,
    Arabic,
    Persian,
    Devanagari,
};

struct OrderRow {
    DicIdRange ids;
    Order order;
};

// clang-format off
constexpr OrderRow kOrders[] = {
    {{0x0000, 0x0000}, Order::Units}, {{0x0001, 0x0001}, Order::Korean},
    {{0x0002, 0x0004}, Order::Units}, {{0x0005, 0x0005}, Order::Korean},
    {{0x0006, 0x0007}, Order::Units}, {{0x0008, 0x000A}, Order::Korean},
    {{0x000B, 0x000C}, Order::Units}, {{0x000D, 0x000D}, Order::Korean},
    {{0x000E, 0x000F}, Order::Japanese}, {{0x0010, 0x0016}, Order::Units},
    {{0x0017, 0x0017}, Order::Korean}, {{0x0018, 0x0019}, Order::Japanese},
    {{0x0100, 0x0106}, Order::Units}, {{0x0107, 0x0107}, Order::Spanish},
    {{0x0108, 0x010A}, Order::Units}, {{0x010B, 0x010B}, Order::German},
    {{0x010C, 0x0111}, Order::Units}, {{0x0112, 0x0112}, Order::Korean},
    {{0x0113, 0x0113}, Order::Units}, {{0x0114, 0x0114}, Order::Korean},
    {{0x0115, 0x0115}, Order::Vietnamese}, {{0x0116, 0x0119}, Order::Units},
    {{0x0120, 0x0120}, Order::Units}, {{0x0200, 0x0202}, Order::Units},
    {{0x0203, 0x0203}, Order::Cyrillic}, {{0x0204, 0x0204}, Order::Units},
    {{0x0205, 0x0205}, Order::Cyrillic}, {{0x0206, 0x0209}, Order::Units},
    {{0x0300, 0x030F}, Order::Units}, {{0x0310, 0x0310}, Order::Korean},
    {{0x0500, 0x050D}, Order::Units}, {{0x050E, 0x050E}, Order::Japanese},
    {{0x050F, 0x0518}, Order::Units}, {{0x0600, 0x0600}, Order::Units},
    {{0x0601, 0x0601}, Order::Korean}, {{0x0602, 0x0603}, Order::Units},
    {{0x0604, 0x0606}, Order::Korean}, {{0x0607, 0x0608}, Order::Units},
    {{0x0609, 0x0609}, Order::Korean}, {{0x060A, 0x060B}, Order::Japanese},
    {{0x060C, 0x060E}, Order::Units}, {{0x060F, 0x060F}, Order::Korean},
    {{0x0610, 0x0610}, Order::Units}, {{0x0611, 0x0611}, Order::Korean},
    {{0x0612, 0x0612}, Order::Units}, {{0x0613, 0x0613}, Order::Korean},
    {{0x0614, 0x0614}, Order::Units}, {{0x0650, 0x0659}, Order::Korean},
    {{0x0700, 0x0700}, Order::Japanese}, {{0x0701, 0x0702}, Order::Units},
    {{0x0703, 0x0703}, Order::Japanese}, {{0x0704, 0x0704}, Order::Units},
    {{0x0800, 0x0800}, Order::Units}, {{0x0801, 0x0801}, Order::German},
    {{0x0802, 0x0802}, Order::Units}, {{0x0803, 0x0803}, Order::German},
    {{0x0804, 0x0804}, Order::Units}, {{0x0805, 0x0805}, Order::German},
    {{0x0806, 0x0806}, Order::Spanish}, {{0x0807, 0x0807}, Order::German},
    {{0x0808, 0x0808}, Order::Turkish}, {{0x0809, 0x0809}, Order::German},
    {{0x080A, 0x080A}, Order::Turkish}, {{0x080B, 0x080B}, Order::Units},
    {{0x080C, 0x0815}, Order::Nordic}, {{0x0816, 0x0816}, Order::Turkish},
    {{0x0817, 0x0817}, Order::Units}, {{0x0900, 0x0900}, Order::Units},
    {{0x0901, 0x0901}, Order::Spanish}, {{0x0902, 0x0902}, Order::Units},
    {{0x0903, 0x0903}, Order::Spanish}, {{0x0A00, 0x0A00}, Order::Units},
    {{0x0A01, 0x0A01}, Order::Arabic}, {{0x0A02, 0x0A04}, Order::Units},
    {{0x0A05, 0x0A05}, Order::Vietnamese}, {{0x0A06, 0x0A09}, Order::Units},
    {{0x0A0A, 0x0A0A}, Order::Devanagari}, {{0x0A0B, 0x0A0F}, Order::Units},
    {{0x0A10, 0x0A10}, Order::Persian}, {{0x0A11, 0x0A14}, Order::Units},
    {{0x0A15, 0x0A15}, Order::Korean}, {{0x0A16, 0x0A16}, Order::Vietnamese},
    {{0x0A17, 0x0A18}, Order::Korean}, {{0x0A19, 0x0A19}, Order::Arabic},
    {{0x0B00, 0x0B00}, Order::Korean}, {{0x0B01, 0x0B02}, Order::Japanese},
    {{0x0B03, 0x0B03}, Order::Korean}, {{0x0B04, 0x0B04}, Order::Units},
    {{0x0B05, 0x0B05}, Order::Korean}, {{0x0B07, 0x0B08}, Order::Units},
    {{0x0C00, 0x0C0F}, Order::Units}, {{0x0D00, 0x0D00}, Order::Korean},
    {{0x0D01, 0x0D03}, Order::Units}, {{0x0D04, 0x0D04}, Order::Korean},
    {{0x0D05, 0x0D07}, Order::Units}, {{0xFE00, 0xFE00}, Order::Units},
    {{0xFE01, 0xFE01}, Order::Korean},
};
// clang-format on

constexpr bool OrdersSorted() {
    for (std::size_t i = 1; i < std::size(kOrders); ++i) {
        if (kOrders[i].ids.first <= kOrders[i - 1].ids.last)
            return false;
    }
    return true;
}
static_assert(OrdersSorted());

Order OrderOf(std::uint32_t id) {
    // Every search probe compares through here: a binary search over the sorted rows.
    const OrderRow* row = std::upper_bound(
        std::begin(kOrders), std::end(kOrders), id,
        [](std::uint32_t value, const OrderRow& r) { return value < r.ids.first; });
    if (row == std::begin(kOrders))
        return Order::Bytes;
    --row;
    return id <= row->ids.last ? row->order : Order::Bytes;
}

// Only the Korean, Spanish and German families have an 8-bit order (the Korean one through
// the code page 949 table, which the order needs only for dictionaries 0x0001 and 0x0005 whose
// databases hold code page 949 text). The other orders are defined on UTF-16 keys; 8-bit keys
// of their dictionaries compare by bytes rather than reading bytes as units.
int Compare8(const char* a, const char* b, Order order, const std::uint16_t* table) {
    switch (order) {
        case Order::Korean:
            return DicCompareKorean8(a, b, table);
        case Order::Spanish:
            return DicCompareSpanish8(a, b);
        case Order::German:
            return DicCompareGerman8(a, b);
        default:
            return DicCompareBytes(a, b);
    }
}

using WideOrder = int (*)(const char16_t*, const char16_t*);

WideOrder WideOrderOf(Order order) {
    switch (order) {
        case Order::Korean:
            return DicCompareKorean;
        case Order::Japanese:
            return DicCompareJapanese;
        case Order::Spanish:
            return DicCompareSpanish;
        case Order::German:
            return DicCompareGerman;
        case Order::Vietnamese:
            return DicCompareVietnamese;
        case Order::Cyrillic:
            return DicCompareCyrillic;
        case Order::Turkish:
            return DicCompareTurkish;
        case Order::Nordic:
            return DicCompareNordic;
        case Order::Arabic:
            return DicCompareArabic;
        case Order::Persian:
            return DicComparePersian;
        case Order::Devanagari:
            return DicCompareDevanagari;
        default:
            return DicCompareUnits;
    }
}

bool InRange(std::uint32_t c, std::uint32_t first, std::uint32_t last) {
    return c >= first && c <= last;
}

// A letter moved into the alphabet: it sorts after the letters from..to it follows and before
// the ones after them up to last; against any other character the codes compare.
struct MovedLetter {
    std::uint32_t letter;
    std::uint32_t afterFirst;
    std::uint32_t afterLast;
    std::uint32_t beforeLast;
};

// The comparison of moved against other (other not itself moved), or 2 when the letter's rule
// does not speak of other.
int CompareMoved(const MovedLetter& moved, std::uint32_t other) {
    if (InRange(other, moved.afterFirst, moved.afterLast))
        return 1;
    if (InRange(other, moved.afterLast + 1, moved.beforeLast))
        return -1;
    return 2;
}

template <std::size_t N>
int CompareWithMoved(std::uint32_t x, std::uint32_t y, const MovedLetter (&letters)[N],
                     bool signedBytes) {
    if (x == y)
        return 0;
    if (x < 0x80 && y < 0x80)
        return x < y ? -1 : 1;  // no moved letter is ASCII
    for (const MovedLetter& moved : letters) {
        const bool xMoved = x == moved.letter;
        const bool yMoved = y == moved.letter;
        if (xMoved || yMoved) {
            const int result = CompareMoved(moved, xMoved ? y : x);
            if (result != 2)
                return xMoved ? result : -result;
            return x < y ? -1 : 1;  // a moved letter against anything else: code, unsigned
        }
    }
    if (signedBytes)
        return static_cast<std::int8_t>(x) < static_cast<std::int8_t>(y) ? -1 : 1;
    return x < y ? -1 : 1;
}

constexpr MovedLetter kSpanish[] = {
    {0xD1, 'A', 'N', 'Z'},  // Ñ after N
    {0xF1, 'a', 'n', 'z'},  // ñ after n
};
constexpr MovedLetter kGerman[] = {
    {0xDF, 'a', 's', 'z'},  // ß after s
    {0xD1, 'A', 'N', 'Z'},
    {0xF1, 'a', 'n', 'z'},
};
constexpr MovedLetter kVietnamese[] = {
    {0x0111, 'a', 'd', 'z'},  // đ after d
};

// Nordic weights of the five vowels in each case; other characters weigh 0 up to U+00FF and
// 255 above.
int NordicWeight(char16_t c) {
    constexpr char16_t kLetters[] = {0xC6, 0xD8, 0xC5, 0xC4, 0xD6, 0xE6, 0xF8, 0xE5, 0xE4, 0xF6};
    for (int i = 0; i < 10; ++i) {
        if (kLetters[i] == c)
            return i + 1;
    }
    return c <= 0xFF ? 0 : 255;
}

bool IsNordicLetter(char16_t c) {
    return NordicWeight(c) >= 1 && NordicWeight(c) <= 10;
}

bool IsTurkishLetter(char16_t c) {
    constexpr char16_t kLetters[] = {0xC7, 0x11E, u'I',  0x130, 0xD6, 0x15E, 0xDC,
                                     0xE7, 0x11F, 0x131, u'i',  0xF6, 0x15F, 0xFC};
    for (char16_t letter : kLetters) {
        if (letter == c)
            return true;
    }
    return false;
}

int TurkishWeight(char16_t c) {
    struct Single {
        char16_t c;
        int weight;
    };
    constexpr Single kSingles[] = {
        {0xC7, 2},  {0x11E, 4},  {u'I', 6},   {0x130, 7}, {0xD6, 9},  {0x15E, 11}, {0xDC, 13},
        {0xE7, 15}, {0x11F, 17}, {0x131, 19}, {u'i', 20}, {0xF6, 22}, {0x15F, 24}, {0xFC, 26},
    };
    for (const Single& single : kSingles) {
        if (single.c == c)
            return single.weight;
    }
    struct Span {
        char16_t last;
        int weight;
    };
    // Runs of ordinary characters by code, each up to its last character.
    constexpr Span kSpans[] = {
        {u'C', 1},  {u'G', 3},  {u'H', 5},  {u'O', 8},  {u'S', 10}, {u'U', 12},
        {u'c', 14}, {u'g', 16}, {u'h', 18}, {u'o', 21}, {u's', 23}, {u'u', 25},
    };
    for (const Span& span : kSpans) {
        if (c <= span.last)
            return span.weight;
    }
    return 27;
}

// Cyrillic: Ґ and ґ count as Г and г; Є and є follow Е and е; І, Ї and і, ї follow З and з.
constexpr MovedLetter kCyrillic[] = {
    {0x0404, 0x0410, 0x0415, 0x042F}, {0x0454, 0x0430, 0x0435, 0x044F},
    {0x0406, 0x0410, 0x0417, 0x042F}, {0x0407, 0x0410, 0x0417, 0x042F},
    {0x0456, 0x0430, 0x0437, 0x044F}, {0x0457, 0x0430, 0x0437, 0x044F},
};

char16_t CyrillicBase(char16_t c) {
    if (c == 0x0490)
        return 0x0413;
    if (c == 0x0491)
        return 0x0433;
    return c;
}

}  // namespace

// The walk in unit order: a key's terminator is the smallest unit, so the first unit that
// differs decides, and two keys are equal when they end together. One test per unit while the
// keys agree, where the general walk makes three: every search probe and sort comparison of the
// unit-order dictionaries runs here.
int DicCompareUnits(const char16_t* a, const char16_t* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == 0)
            return 0;
    }
    return *a < *b ? -1 : 1;
}

int DicCompareBytes(const char* a, const char* b) {
    return DicCollateWalk(a, b, [](char x, char y) {
        return DicSign(static_cast<std::uint8_t>(x) - static_cast<std::uint8_t>(y));
    });
}

int DicCompareSpanish(const char16_t* a, const char16_t* b) {
    return DicCollateWalk(
        a, b, [](char16_t x, char16_t y) { return CompareWithMoved(x, y, kSpanish, false); });
}

int DicCompareSpanish8(const char* a, const char* b) {
    return DicCollateWalk(a, b, [](char x, char y) {
        return CompareWithMoved(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                kSpanish, true);
    });
}

int DicCompareGerman(const char16_t* a, const char16_t* b) {
    return DicCollateWalk(
        a, b, [](char16_t x, char16_t y) { return CompareWithMoved(x, y, kGerman, false); });
}

int DicCompareGerman8(const char* a, const char* b) {
    return DicCollateWalk(a, b, [](char x, char y) {
        return CompareWithMoved(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), kGerman,
                                true);
    });
}

int DicCompareVietnamese(const char16_t* a, const char16_t* b) {
    return DicCollateWalk(
        a, b, [](char16_t x, char16_t y) { return CompareWithMoved(x, y, kVietnamese, false); });
}

int DicCompareCyrillic(const char16_t* a, const char16_t* b) {
    return DicCollateWalk(a, b, [](char16_t x, char16_t y) {
        return CompareWithMoved(CyrillicBase(x), CyrillicBase(y), kCyrillic, false);
    });
}

int DicCompareNordic(const char16_t* a, const char16_t* b) {
    return DicCollateWalk(a, b, [](char16_t x, char16_t y) {
        if (IsNordicLetter(x) || IsNordicLetter(y))
            return DicSign(NordicWeight(x) - NordicWeight(y));
        return DicSign(x - y);
    });
}

int DicCompareTurkish(const char16_t* a, const char16_t* b) {
    return DicCollateWalk(a, b, [](char16_t x, char16_t y) {
        if (IsTurkishLetter(x) || IsTurkishLetter(y))
            return DicSign(TurkishWeight(x) - TurkishWeight(y));
        return DicSign(x - y);
    });
}

int DicCompareKeys(const void* a, const void* b, std::uint32_t dictionaryId, int eightBit,
                   const std::uint16_t* codePageTable) {
    if (a == nullptr || b == nullptr)
        return a != nullptr ? 1 : (b != nullptr ? -1 : 0);
    const Order order = OrderOf(dictionaryId);
    if (order == Order::Bytes)
        return DicCompareBytes(static_cast<const char*>(a), static_cast<const char*>(b));
    if (eightBit)
        return Compare8(static_cast<const char*>(a), static_cast<const char*>(b), order,
                        codePageTable);
    return WideOrderOf(order)(static_cast<const char16_t*>(a), static_cast<const char16_t*>(b));
}

bool DicOrderIsUnitByUnit(std::uint32_t dictionaryId, int eightBit) {
    // Every order below compares one character pair at a time through DicCollateWalk. UTF-16
    // keys of the byte-order ids compare as bytes (a unit's zero byte ends them), the Japanese
    // long-vowel mark reads the character before it, Devanagari skips signs, and the Korean
    // 8-bit order reads two-byte characters.
    constexpr Order kWide[] = {Order::Units,      Order::Korean,   Order::Spanish, Order::German,
                               Order::Vietnamese, Order::Cyrillic, Order::Turkish, Order::Nordic,
                               Order::Arabic,     Order::Persian};
    const Order order = OrderOf(dictionaryId);
    if (eightBit)
        return order != Order::Korean;
    return std::find(std::begin(kWide), std::end(kWide), order) != std::end(kWide);
}

int DicCompareLocators(std::uint32_t a, std::uint32_t b) {
    return DicSign(static_cast<std::int64_t>(a & 0xFFFFFF) -
                   static_cast<std::int64_t>(b & 0xFFFFFF));
}
