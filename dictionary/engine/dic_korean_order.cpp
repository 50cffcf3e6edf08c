// The Korean orders. UTF-16 keys group modern and old Hangul (syllables, compatibility and
// conjoining jamo, and the private-use old-Hangul syllables of the dictionary fonts) by weight;
// 8-bit keys in code page 949 compare through the engine's code-page table.
#include "engine/dic_code_page_table.h"
#include "engine/dic_collation.h"
#include "engine/dic_collation_walk.h"

#include <algorithm>
#include <iterator>

namespace {

// Tells what a tie in weight means. Characters of different weights are ordered by weight alone,
// so the kind is read only once the weights are known to be equal.
enum GroupKind : std::uint8_t {
    kJoined,    // the group's members count as equal
    kSeparate,  // the group's members compare by code
};

// One inclusive range of characters with its weight. A weight group may be spread over several
// rows: weight 1 is held by U+1100, U+11A8 and U+3131, which therefore compare equal. Rows that
// share a weight must also share a kind, because the comparisons take the kind from just one of
// them. Weight 0 must stay unused here, since it stands for "no group". Syllable blocks get the
// weights between their consonants: U+3131 has 1, the syllables from U+AC00 have 2, U+3132 has 3.
struct HangulGroup {
    std::uint16_t first;
    std::uint16_t last;
    std::uint16_t weight;
    GroupKind kind;
};

// clang-format off
// Members of each weight group, sorted by code.
constexpr HangulGroup kGroups[] = {
    {0x1100, 0x1100, 1, kJoined}, {0x1101, 0x1101, 3, kJoined},
    {0x1102, 0x1102, 10, kJoined}, {0x1103, 0x1103, 30, kJoined},
    {0x1104, 0x1104, 33, kJoined}, {0x1105, 0x1105, 40, kJoined},
    {0x1106, 0x1106, 70, kJoined}, {0x1107, 0x1107, 90, kJoined},
    {0x1108, 0x1108, 98, kJoined}, {0x1109, 0x1109, 120, kJoined},
    {0x110A, 0x110A, 134, kJoined}, {0x110B, 0x110B, 150, kJoined},
    {0x110C, 0x110C, 180, kJoined}, {0x110D, 0x110D, 184, kJoined},
    {0x110E, 0x110E, 200, kJoined}, {0x110F, 0x110F, 210, kJoined},
    {0x1110, 0x1110, 220, kJoined}, {0x1111, 0x1111, 230, kJoined},
    {0x1112, 0x1112, 240, kJoined}, {0x1113, 0x1113, 12, kSeparate},
    {0x1114, 0x1114, 14, kJoined}, {0x1115, 0x1115, 16, kJoined},
    {0x1116, 0x1116, 18, kSeparate}, {0x1117, 0x1117, 32, kJoined},
    {0x1118, 0x1118, 45, kJoined}, {0x1119, 0x1119, 48, kJoined},
    {0x111A, 0x111A, 62, kJoined}, {0x111B, 0x111B, 42, kJoined},
    {0x111C, 0x111C, 75, kJoined}, {0x111D, 0x111D, 72, kJoined},
    {0x111E, 0x111E, 92, kSeparate}, {0x111F, 0x111F, 94, kSeparate},
    {0x1120, 0x1120, 95, kJoined}, {0x1121, 0x1121, 100, kJoined},
    {0x1122, 0x1122, 101, kJoined}, {0x1123, 0x1123, 103, kJoined},
    {0x1124, 0x1124, 105, kSeparate}, {0x1125, 0x1125, 106, kSeparate},
    {0x1126, 0x1126, 107, kSeparate}, {0x1127, 0x1127, 108, kJoined},
    {0x1128, 0x1128, 110, kSeparate}, {0x1129, 0x1129, 111, kJoined},
    {0x112A, 0x112A, 113, kJoined}, {0x112B, 0x112B, 116, kJoined},
    {0x112C, 0x112C, 118, kJoined}, {0x112D, 0x112D, 122, kSeparate},
    {0x112E, 0x112E, 124, kJoined}, {0x112F, 0x112F, 126, kJoined},
    {0x1130, 0x1130, 128, kJoined}, {0x1131, 0x1131, 130, kSeparate},
    {0x1132, 0x1132, 131, kJoined}, {0x1133, 0x1133, 133, kSeparate},
    {0x1134, 0x1134, 136, kSeparate}, {0x1135, 0x1135, 137, kSeparate},
    {0x1136, 0x1136, 138, kJoined}, {0x1137, 0x113F, 140, kJoined},
    {0x1140, 0x1140, 141, kJoined}, {0x1141, 0x1141, 152, kJoined},
    {0x1142, 0x1146, 155, kSeparate}, {0x1147, 0x1147, 156, kJoined},
    {0x1148, 0x1149, 158, kJoined}, {0x114A, 0x114B, 161, kJoined},
    {0x114C, 0x114C, 163, kJoined}, {0x114D, 0x114D, 182, kSeparate},
    {0x114E, 0x1151, 187, kSeparate}, {0x1152, 0x1155, 202, kSeparate},
    {0x1156, 0x1156, 235, kJoined}, {0x1157, 0x1157, 236, kJoined},
    {0x1158, 0x1158, 244, kJoined}, {0x1159, 0x1159, 246, kJoined},
    {0x1161, 0x11A2, 169, kSeparate}, {0x11A8, 0x11A8, 1, kJoined},
    {0x11A9, 0x11A9, 3, kJoined}, {0x11AA, 0x11AA, 6, kJoined},
    {0x11AB, 0x11AB, 10, kJoined}, {0x11AC, 0x11AC, 24, kJoined},
    {0x11AD, 0x11AD, 28, kJoined}, {0x11AE, 0x11AE, 30, kJoined},
    {0x11AF, 0x11AF, 40, kJoined}, {0x11B0, 0x11B0, 45, kJoined},
    {0x11B1, 0x11B1, 49, kJoined}, {0x11B2, 0x11B2, 52, kJoined},
    {0x11B3, 0x11B3, 56, kJoined}, {0x11B4, 0x11B4, 60, kJoined},
    {0x11B5, 0x11B5, 61, kJoined}, {0x11B6, 0x11B6, 62, kJoined},
    {0x11B7, 0x11B7, 70, kJoined}, {0x11B8, 0x11B8, 90, kJoined},
    {0x11B9, 0x11B9, 100, kJoined}, {0x11BA, 0x11BA, 120, kJoined},
    {0x11BB, 0x11BB, 134, kJoined}, {0x11BC, 0x11BC, 150, kJoined},
    {0x11BD, 0x11BD, 180, kJoined}, {0x11BE, 0x11BE, 200, kJoined},
    {0x11BF, 0x11BF, 210, kJoined}, {0x11C0, 0x11C0, 220, kJoined},
    {0x11C1, 0x11C1, 230, kJoined}, {0x11C2, 0x11C2, 240, kJoined},
    {0x11C3, 0x11C3, 5, kSeparate}, {0x11C4, 0x11C4, 7, kSeparate},
    {0x11C5, 0x11C5, 12, kSeparate}, {0x11C6, 0x11C6, 16, kJoined},
    {0x11C7, 0x11C7, 20, kJoined}, {0x11C8, 0x11C8, 22, kJoined},
    {0x11C9, 0x11C9, 26, kSeparate}, {0x11CA, 0x11CA, 32, kJoined},
    {0x11CB, 0x11CB, 35, kSeparate}, {0x11CC, 0x11CC, 44, kJoined},
    {0x11CD, 0x11CD, 45, kJoined}, {0x11CE, 0x11CE, 46, kJoined},
    {0x11CF, 0x11CF, 47, kJoined}, {0x11D0, 0x11D0, 48, kJoined},
    {0x11D1, 0x11D1, 50, kJoined}, {0x11D2, 0x11D2, 51, kJoined},
    {0x11D3, 0x11D3, 54, kJoined}, {0x11D4, 0x11D4, 55, kJoined},
    {0x11D5, 0x11D5, 53, kJoined}, {0x11D6, 0x11D6, 57, kJoined},
    {0x11D7, 0x11D7, 58, kJoined}, {0x11D8, 0x11D8, 59, kJoined},
    {0x11D9, 0x11D9, 63, kJoined}, {0x11DA, 0x11DA, 73, kJoined},
    {0x11DB, 0x11DB, 74, kJoined}, {0x11DC, 0x11DC, 75, kJoined},
    {0x11DD, 0x11DD, 76, kJoined}, {0x11DE, 0x11DE, 77, kJoined},
    {0x11DF, 0x11DF, 78, kJoined}, {0x11E0, 0x11E0, 79, kJoined},
    {0x11E1, 0x11E1, 80, kJoined}, {0x11E2, 0x11E2, 72, kJoined},
    {0x11E3, 0x11E3, 97, kSeparate}, {0x11E4, 0x11E4, 113, kJoined},
    {0x11E5, 0x11E5, 115, kSeparate}, {0x11E6, 0x11E6, 116, kJoined},
    {0x11E7, 0x11E7, 122, kSeparate}, {0x11E8, 0x11E8, 126, kJoined},
    {0x11E9, 0x11E9, 128, kJoined}, {0x11EA, 0x11EA, 131, kJoined},
    {0x11EB, 0x11EB, 141, kJoined}, {0x11EC, 0x11EC, 152, kJoined},
    {0x11ED, 0x11ED, 154, kSeparate}, {0x11EE, 0x11EE, 156, kJoined},
    {0x11EF, 0x11EF, 160, kSeparate}, {0x11F0, 0x11F0, 163, kJoined},
    {0x11F1, 0x11F1, 165, kJoined}, {0x11F2, 0x11F2, 166, kJoined},
    {0x11F3, 0x11F3, 235, kJoined}, {0x11F4, 0x11F4, 236, kJoined},
    {0x11F5, 0x11F8, 242, kSeparate}, {0x11F9, 0x11F9, 246, kJoined},
    {0x3131, 0x3131, 1, kJoined}, {0x3132, 0x3132, 3, kJoined},
    {0x3133, 0x3133, 6, kJoined}, {0x3134, 0x3134, 10, kJoined},
    {0x3135, 0x3135, 24, kJoined}, {0x3136, 0x3136, 28, kJoined},
    {0x3137, 0x3137, 30, kJoined}, {0x3138, 0x3138, 33, kJoined},
    {0x3139, 0x3139, 40, kJoined}, {0x313A, 0x313A, 43, kJoined},
    {0x313B, 0x313B, 49, kJoined}, {0x313C, 0x313C, 52, kJoined},
    {0x313D, 0x313D, 56, kJoined}, {0x313E, 0x313E, 60, kJoined},
    {0x313F, 0x313F, 61, kJoined}, {0x3140, 0x3140, 62, kJoined},
    {0x3141, 0x3141, 70, kJoined}, {0x3142, 0x3142, 90, kJoined},
    {0x3143, 0x3143, 98, kJoined}, {0x3144, 0x3144, 100, kJoined},
    {0x3145, 0x3145, 120, kJoined}, {0x3146, 0x3146, 134, kJoined},
    {0x3147, 0x3147, 150, kJoined}, {0x3148, 0x3148, 180, kJoined},
    {0x3149, 0x3149, 184, kJoined}, {0x314A, 0x314A, 200, kJoined},
    {0x314B, 0x314B, 210, kJoined}, {0x314C, 0x314C, 220, kJoined},
    {0x314D, 0x314D, 230, kJoined}, {0x314E, 0x314E, 240, kJoined},
    {0x314F, 0x3163, 169, kSeparate}, {0x3165, 0x3165, 14, kJoined},
    {0x3166, 0x3166, 16, kJoined}, {0x3167, 0x3167, 20, kJoined},
    {0x3168, 0x3168, 22, kJoined}, {0x3169, 0x3169, 44, kJoined},
    {0x316A, 0x316A, 46, kJoined}, {0x316B, 0x316B, 54, kJoined},
    {0x316C, 0x316C, 58, kJoined}, {0x316D, 0x316D, 63, kJoined},
    {0x316E, 0x316E, 75, kJoined}, {0x316F, 0x316F, 76, kJoined},
    {0x3170, 0x3170, 78, kJoined}, {0x3171, 0x3171, 72, kJoined},
    {0x3172, 0x3172, 92, kSeparate}, {0x3173, 0x3173, 95, kJoined},
    {0x3174, 0x3174, 101, kJoined}, {0x3175, 0x3175, 103, kJoined},
    {0x3176, 0x3176, 108, kJoined}, {0x3177, 0x3177, 111, kJoined},
    {0x3178, 0x3178, 116, kJoined}, {0x3179, 0x3179, 118, kJoined},
    {0x317A, 0x317A, 122, kSeparate}, {0x317B, 0x317B, 124, kJoined},
    {0x317C, 0x317C, 126, kJoined}, {0x317D, 0x317D, 131, kJoined},
    {0x317E, 0x317E, 138, kJoined}, {0x317F, 0x317F, 141, kJoined},
    {0x3180, 0x3180, 168, kSeparate}, {0x3181, 0x3181, 163, kJoined},
    {0x3182, 0x3182, 165, kJoined}, {0x3183, 0x3183, 166, kJoined},
    {0x3184, 0x3184, 236, kJoined}, {0x3185, 0x3185, 244, kJoined},
    {0x3186, 0x3186, 246, kJoined}, {0x3187, 0x318E, 169, kSeparate},
    {0xAC00, 0xAE4B, 2, kSeparate}, {0xAE4C, 0xB097, 4, kSeparate},
    {0xB098, 0xB2E3, 11, kSeparate}, {0xB2E4, 0xB52F, 31, kSeparate},
    {0xB530, 0xB77B, 34, kSeparate}, {0xB77C, 0xB9C7, 41, kSeparate},
    {0xB9C8, 0xBC13, 71, kSeparate}, {0xBC14, 0xBE5F, 91, kSeparate},
    {0xBE60, 0xC0AB, 99, kSeparate}, {0xC0AC, 0xC2F7, 121, kSeparate},
    {0xC2F8, 0xC543, 135, kSeparate}, {0xC544, 0xC78F, 151, kSeparate},
    {0xC790, 0xC9DB, 181, kSeparate}, {0xC9DC, 0xCC27, 186, kSeparate},
    {0xCC28, 0xCE73, 201, kSeparate}, {0xCE74, 0xD0BF, 211, kSeparate},
    {0xD0C0, 0xD30B, 221, kSeparate}, {0xD30C, 0xD557, 231, kSeparate},
    {0xD558, 0xD7AF, 241, kSeparate},
};

// An inclusive range whose characters keep their own code and borrow only a weight. In a separate
// group they land after the modern syllables, because the private-use codes are higher: U+E1A7 and
// U+AC00 both weigh 2, and 0xAC00 is less than 0xE1A7.
struct PrivateRange {
    std::uint16_t first;
    std::uint16_t last;
    std::uint16_t weight;
};
// Private-use old-Hangul syllables and the weight of the modern group they sort in.
constexpr PrivateRange kPrivateRanges[] = {
    {0xE1A7, 0xE1D6, 2}, {0xE202, 0xE203, 4}, {0xE283, 0xE2A4, 11}, {0xE38A, 0xE3B3, 31},
    {0xE46C, 0xE48F, 41}, {0xE560, 0xE58B, 71}, {0xE64A, 0xE678, 91}, {0xE6A3, 0xE6F7, 96},
    {0xE725, 0xE793, 100}, {0xE794, 0xE7BD, 102}, {0xE7BE, 0xE7D6, 104}, {0xE7DF, 0xE822, 109},
    {0xE82B, 0xE84A, 112}, {0xE857, 0xE8B5, 115}, {0xE97D, 0xE9A4, 121}, {0xE9A5, 0xEA69, 122},
    {0xEA71, 0xEB0C, 127}, {0xEB27, 0xEB9F, 132}, {0xEBA8, 0xEBE3, 135}, {0xECF0, 0xEDA4, 141},
    {0xEE88, 0xEEAF, 151}, {0xEF56, 0xEF6A, 157}, {0xEFD2, 0xF163, 164}, {0xF1FC, 0xF21B, 181},
    {0xF250, 0xF262, 186}, {0xF341, 0xF35A, 201}, {0xF3EA, 0xF3FA, 211}, {0xF43C, 0xF450, 221},
    {0xF48E, 0xF4A8, 231}, {0xF537, 0xF55C, 241}, {0xF571, 0xF5E7, 245},
};

// Maps one private-use syllable to the modern syllable whose weight and code it takes over. U+E0E0
// becomes U+AC13, so it sorts after U+AC13 and before U+AC14. Only the first column has to be
// sorted; the second is never searched.
struct Replacement {
    std::uint16_t oldSyllable;
    std::uint16_t modern;
};
// Private-use syllables that sort as a modern syllable (just after it).
constexpr Replacement kReplacements[] = {
    {0xE0E0, 0xAC13}, {0xE0FA, 0xAC83}, {0xE0FE, 0xAC85}, {0xE11C, 0xACF5}, {0xE122, 0xAD11},
    {0xE13D, 0xAD7C}, {0xE142, 0xAE0D}, {0xE206, 0xB099}, {0xE20C, 0xB0A8}, {0xE211, 0xB0AB},
    {0xE223, 0xB0E5}, {0xE235, 0xB144}, {0xE23B, 0xB155}, {0xE318, 0xB2F7}, {0xE31B, 0xB2F9},
    {0xE323, 0xB331}, {0xE326, 0xB364}, {0xE335, 0xB3A1}, {0xE340, 0xB3D7}, {0xE344, 0xB3D9},
    {0xE35F, 0xB4D5}, {0xE40B, 0xB791}, {0xE42C, 0xB871}, {0xE451, 0xB984}, {0xE51E, 0xBABD},
    {0xE530, 0xBB47}, {0xE5DF, 0xBC27}, {0xE5E5, 0xBC29}, {0xE5F4, 0xBC99}, {0xE5FF, 0xBCD1},
    {0xE608, 0xBD07}, {0xE617, 0xBD88}, {0xE61C, 0xBD93}, {0xE8DA, 0xC0C1}, {0xE8E6, 0xC0F9},
    {0xE8EC, 0xC12F}, {0xE904, 0xC169}, {0xE90A, 0xC190}, {0xE913, 0xC1BD}, {0xE91C, 0xC211},
    {0xE929, 0xC22B}, {0xE94E, 0xC2C4}, {0xEDAF, 0xC554}, {0xEDB7, 0xC557}, {0xEDB8, 0xC559},
    {0xEDC5, 0xC591}, {0xEDF5, 0xC5FF}, {0xEE07, 0xC639}, {0xEE2F, 0xC6C3}, {0xEF69, 0xC774},
    {0xEFE7, 0xC5B4}, {0xEFF2, 0xC5D0}, {0xF107, 0xC624}, {0xF10A, 0xC62C}, {0xF14C, 0xC744},
    {0xF158, 0xC787}, {0xF16E, 0xC7A5}, {0xF17A, 0xC7DD}, {0xF190, 0xC83C}, {0xF199, 0xC84D},
    {0xF1C4, 0xC981}, {0xF1E1, 0xC99B}, {0xF1E5, 0xC9B9}, {0xF3FD, 0xD0D5}, {0xF406, 0xD145},
    {0xF414, 0xD1B5}, {0xF459, 0xD31F}, {0xF4B6, 0xD56D}, {0xF4C5, 0xD5DD}, {0xF4FB, 0xD6F5},
    {0xF51B, 0xD765},
};
// clang-format on

constexpr bool GroupsSorted() {
    // Ranges are inclusive, so a row must start strictly after the previous row's end. GroupOf
    // depends on this: its binary search looks at a single candidate row.
    for (std::size_t i = 1; i < std::size(kGroups); ++i) {
        if (kGroups[i].first <= kGroups[i - 1].last)
            return false;
    }
    // SortedForm scans these rows from the front and takes the first match; with disjoint rows
    // that match is the only one, whatever the scan order.
    for (std::size_t i = 1; i < std::size(kPrivateRanges); ++i) {
        if (kPrivateRanges[i].first <= kPrivateRanges[i - 1].last)
            return false;
    }
    // Strictly rising keys are what std::lower_bound needs in SortedForm, and they also rule out
    // two replacements for one syllable.
    for (std::size_t i = 1; i < std::size(kReplacements); ++i) {
        if (kReplacements[i].oldSyllable <= kReplacements[i - 1].oldSyllable)
            return false;
    }
    return true;
}
// A row added in the wrong place stops the build instead of quietly giving wrong weights at run
// time.
static_assert(GroupsSorted());

// Selects the characters that CompareKoreanChars can compare by group directly. The blocks are a
// little wider than kGroups: U+3130, U+3164 and U+318F, for example, pass here but have no row, so
// they get weight 0 and sort before all grouped Hangul.
bool IsHangul(char16_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0x1100 && c <= 0x11FE);
}

// The private-use old-Hangul ranges. (The first runs to U+EFF2, as the dictionary fonts'
// old-Hangul block does: the weight and replacement tables name syllables up to U+EFF2.)
bool IsPrivateHangul(char16_t c) {
    // SortedForm consults the private-use tables only for characters accepted here. A new row in
    // those tables has no effect for a character outside these two ranges.
    return (c >= 0xE0D9 && c <= 0xEFF2) || (c >= 0xF107 && c <= 0xF656);
}

// Group of c, or null (weight 0).
const HangulGroup* GroupOf(char16_t c) {
    // Finds the first row that starts after c, so the row before it is the only one that can hold
    // c. For U+3164 the search stops at the row of U+3165, and the candidate is U+314F..U+3163.
    const HangulGroup* row = std::upper_bound(
        std::begin(kGroups), std::end(kGroups), c,
        [](char16_t value, const HangulGroup& group) { return value < group.first; });
    // A character below U+1100 has no row before the result, and stepping back would leave the
    // array.
    if (row == std::begin(kGroups))
        return nullptr;
    --row;
    // The rows have gaps, so the candidate's end must be checked too: U+3164 lies past U+3163 and
    // has no group.
    return c <= row->last ? row : nullptr;
}

// Gives the kind for a private range, which stores only a weight. The rows are sorted by character
// and not by weight, hence the linear scan, and the first row with the weight answers for the
// whole group. Weight 100 is joined, so U+E725 and U+E726 compare equal.
bool WeightIsJoined(std::uint16_t weight) {
    for (const HangulGroup& group : kGroups) {
        if (group.weight == weight)
            return group.kind == kJoined;
    }
    // Some private ranges have a weight that no row of kGroups uses, such as 96. Their syllables
    // are told apart by code.
    return false;
}

// A character as the mixed comparison sees it.
struct Sorted {
    // 0 when the character belongs to no group. Every group weight is higher, so such characters
    // sort before grouped ones.
    std::uint16_t weight;
    bool joined;      // equal weights make the characters equal
    char16_t code;    // compared within a separate group (after replacement)
    bool privateUse;  // sorts after a non-private character of the same code
};

// Brings private-use syllables, modern Hangul and ordinary characters to one form, so that
// CompareKoreanChars can order any mix of them by the same steps: weight, then code, then
// privateUse.
Sorted SortedForm(char16_t c) {
    if (IsPrivateHangul(c)) {
        // Ranges are tried before replacements, so a syllable named by both tables takes the
        // range's weight and keeps its own code.
        for (const PrivateRange& range : kPrivateRanges) {
            if (c >= range.first && c <= range.last)
                return {range.weight, WeightIsJoined(range.weight), c, true};
        }
        const Replacement* row = std::lower_bound(
            std::begin(kReplacements), std::end(kReplacements), c,
            [](const Replacement& r, char16_t value) { return r.oldSyllable < value; });
        // std::lower_bound returns the first row not below c, which may belong to a later
        // syllable. U+E0E1 finds the row of U+E0FA and must not take its replacement.
        if (row != std::end(kReplacements) && row->oldSyllable == c) {
            // The group is looked up for the modern syllable, not for c, which has no row in
            // kGroups. U+E0E0 gets weight 2 from U+AC13, with code 0xAC13.
            const HangulGroup* group = GroupOf(row->modern);
            return {group != nullptr ? group->weight : std::uint16_t{0},
                    group != nullptr && group->kind == kJoined, row->modern, true};
        }
        // A private-use syllable in neither table has no group: it sorts before all grouped
        // characters, and by its own code among the others of weight 0.
        return {0, false, c, true};
    }
    // Also serves characters that are not Hangul at all. They find no row, so a Latin letter gets
    // weight 0 and sorts before any grouped syllable.
    const HangulGroup* group = GroupOf(c);
    return {group != nullptr ? group->weight : std::uint16_t{0},
            group != nullptr && group->kind == kJoined, c, false};
}

// Orders one pair of characters, returning -1, 0 or 1. A result of 0 does not mean the characters
// are the same: U+1100 and U+3131 are different codes in one joined group.
int CompareKoreanChars(char16_t x, char16_t y) {
    if (x == y)
        return 0;
    const bool hangulX = IsHangul(x);
    const bool hangulY = IsHangul(y);
    // Two characters of the Hangul blocks need no Sorted form, as neither can have a replacement.
    // U+3131 against U+AC00 is decided here by weights 1 and 2.
    if (hangulX && hangulY) {
        const HangulGroup* gx = GroupOf(x);
        const HangulGroup* gy = GroupOf(y);
        const int wx = gx != nullptr ? gx->weight : 0;
        const int wy = gy != nullptr ? gy->weight : 0;
        if (wx != wy)
            return wx < wy ? -1 : 1;
        // The weights are equal here, so the kind of x's group holds for y as well. A null gx
        // means that neither has a group, and code decides. Weight 169 is separate, so U+1161
        // sorts before U+314F.
        if (gx != nullptr && gx->kind == kJoined)
            return 0;
        return x < y ? -1 : 1;
    }
    // A shortcut for two ordinary characters. Both would get weight 0 and their own code below,
    // which leads to the same answer.
    if (!IsPrivateHangul(x) && !IsPrivateHangul(y) && !hangulX && !hangulY)
        return x < y ? -1 : 1;
    // Reached when at least one character is private-use Hangul, or when just one of the two is
    // Hangul.
    const Sorted sx = SortedForm(x);
    const Sorted sy = SortedForm(y);
    if (sx.weight != sy.weight)
        return sx.weight < sy.weight ? -1 : 1;
    if (sx.weight != 0 && sx.joined && sy.joined)
        return 0;
    // For a replaced syllable this is the modern code, which places it among the modern syllables:
    // U+E0E0 counts as 0xAC13 and comes before U+AC14.
    if (sx.code != sy.code)
        return sx.code < sy.code ? -1 : 1;
    // Separates a replaced syllable from the modern one it stands beside: U+E0E0 and U+AC13 have
    // the same weight and code, and U+E0E0 comes second.
    if (sx.privateUse != sy.privateUse)
        return sx.privateUse ? 1 : -1;
    // Only two private-use syllables replaced by the same modern syllable could get here.
    return 0;
}

}  // namespace

// The whole order of characters lies in CompareKoreanChars, which DicCollateWalk is given as the
// comparison for the two zero-terminated keys.
int DicCompareKorean(const char16_t* a, const char16_t* b) {
    return DicCollateWalk(a, b, CompareKoreanChars);
}

// Compares two zero-terminated byte keys character by character. Both pointers advance by the same
// one or two bytes, and only after an equal character, so they stay on character boundaries. The
// weight tables above play no part here: double-byte characters are ordered by their values in the
// code-page table.
int DicCompareKorean8(const char* a, const char* b, const std::uint16_t* codePageTable) {
    // The lead-byte tests need unsigned values. Where plain char is signed, a byte such as 0xB0
    // would be negative and never reach 0x81.
    const auto* x = reinterpret_cast<const std::uint8_t*>(a);
    const auto* y = reinterpret_cast<const std::uint8_t*>(b);
    for (;;) {
        const bool doubleX = *x >= 0x81;
        const bool doubleY = *y >= 0x81;
        if (!doubleX && !doubleY) {
            if (*x == 0 && *y == 0)
                return 0;
            // The bytes here are 0 to 0x80, so the signed reading matters only for 0x80: it
            // becomes -128 and sorts before every other single byte, the terminator included.
            // Otherwise a key that has ended is the smaller, as 0 is below 1 to 0x7F.
            if (*x != *y)
                return static_cast<std::int8_t>(*x) < static_cast<std::int8_t>(*y) ? -1 : 1;
            ++x;
            ++y;
            continue;
        }
        // This also settles a key that ends where the other has a double-byte character: the
        // terminator counts as a single byte, so the shorter key comes first.
        if (doubleX != doubleY)
            return doubleX ? 1 : -1;  // a double-byte character sorts after a single byte
        // Both first bytes are at least 0x81, hence not terminators, so reading the second bytes
        // stays within the keys.
        if (x[1] == 0 || y[1] == 0) {
            // A lead byte at the end of a key: both cut, the lead bytes decide; one cut, it is
            // the smaller. Nothing is read past a terminator.
            if (x[1] == 0 && y[1] == 0)
                return DicSign(*x - *y);
            return x[1] == 0 ? -1 : 1;
        }
        const std::uint16_t ux = DicUhcLookup(codePageTable, x[0], x[1]);
        const std::uint16_t uy = DicUhcLookup(codePageTable, y[0], y[1]);
        // One character without a table value changes the method for good: the byte comparison
        // starts at this character, covers the rest of both keys and gives the final result.
        // Everything before it has already compared equal.
        if (ux == 0 || uy == 0)
            return DicCompareBytes(reinterpret_cast<const char*>(x),
                                   reinterpret_cast<const char*>(y));
        // Characters are compared by table value and not by bytes, so two byte pairs with the same
        // value count as equal and the walk goes on.
        if (ux != uy)
            return ux < uy ? -1 : 1;
        // All four bytes are known to be nonzero, so neither pointer can step over its terminator.
        x += 2;
        y += 2;
    }
}
