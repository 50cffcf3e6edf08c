// The Thai and Devanagari cluster tables.
#include "engine/dic_cluster_tables.h"

namespace {

// Expands short lists of character ranges and joining classes into the flat tables that the
// cluster lengths read. A range row gives its characters a class, and a pair row marks the classes
// that may follow its first class. Class 0 is left for unlisted characters and joins nothing,
// because no pair row names it. The tables must be built before the first cluster length is asked
// for.
struct ClassRange {
    std::uint16_t first;
    std::uint16_t last;
    std::uint32_t cls;
};

// All eight slots are read and zeros skipped, so a full row needs no terminator. A class with more
// than eight partners takes a second row.
struct JoiningPairs {
    std::uint32_t first;       // class of the first character
    std::uint32_t seconds[8];  // classes that join it, 0-terminated
};

// clang-format off
const ClassRange kThaiClasses[] = {
    {0x0E01, 0x0E23, 1}, {0x0E25, 0x0E25, 1}, {0x0E27, 0x0E2E, 1}, {0x0E24, 0x0E24, 5},
    {0x0E26, 0x0E26, 5}, {0x0E30, 0x0E30, 3}, {0x0E32, 0x0E33, 3}, {0x0E31, 0x0E31, 15},
    {0x0E36, 0x0E36, 15}, {0x0E34, 0x0E34, 14}, {0x0E35, 0x0E35, 16}, {0x0E37, 0x0E37, 16},
    {0x0E38, 0x0E38, 7}, {0x0E39, 0x0E39, 8}, {0x0E3A, 0x0E3A, 9}, {0x0E40, 0x0E44, 2},
    {0x0E45, 0x0E45, 4}, {0x0E47, 0x0E47, 12}, {0x0E48, 0x0E4B, 10}, {0x0E4C, 0x0E4D, 11},
    {0x0E4E, 0x0E4E, 13}, {0x0E5F, 0x0E5F, 6},
};
// Joining is checked link by link: U+0E01, U+0E34, U+0E48 have classes 1, 14, 10, and both 1-14
// and 14-10 are listed, so the cluster is three units long. Class 10 has no row and ends it.
const JoiningPairs kThaiPairs[] = {
    {1, {7, 8, 9, 10, 11, 12, 13, 14}}, {1, {15, 16}}, {7, {10, 11}}, {8, {10}},
    {14, {10, 11}}, {15, {10}}, {16, {10, 12}},
};
const ClassRange kDevanagariClasses[] = {
    {0x0901, 0x0902, 1}, {0x0903, 0x0903, 2}, {0x0905, 0x0914, 3}, {0x0960, 0x0961, 3},
    {0x0918, 0x091B, 4}, {0x091D, 0x0920, 4}, {0x0923, 0x092A, 4}, {0x092C, 0x092F, 4},
    {0x0931, 0x0939, 4}, {0x0958, 0x095F, 4}, {0x0915, 0x0917, 5}, {0x091C, 0x091C, 5},
    {0x0921, 0x0922, 5}, {0x092B, 0x092B, 5}, {0x0930, 0x0930, 6}, {0x093E, 0x093E, 7},
    {0x0941, 0x0944, 7}, {0x0962, 0x0963, 7}, {0x0940, 0x0940, 8}, {0x0945, 0x094C, 8},
    {0x093F, 0x093F, 9}, {0x094D, 0x094D, 10}, {0x093C, 0x093C, 11}, {0x093D, 0x093D, 12},
    {0x0951, 0x0954, 12}, {0x0966, 0x096F, 13},
};
// Class 10, the virama, joins a following consonant: U+0915, U+094D, U+0937 run through classes 5,
// 10, 4 and stay together.
const JoiningPairs kDevanagariPairs[] = {
    {3, {1, 2}}, {4, {1, 2, 7, 8, 9, 10}}, {6, {1, 2, 7, 8, 9, 10}},
    {5, {1, 2, 7, 8, 9, 10, 11}}, {7, {1, 2}}, {8, {1, 2}}, {9, {1, 2}}, {10, {4, 5, 6}},
    {11, {1, 2, 7, 8, 9, 10}},
};
// clang-format on

template <std::size_t N>
void FillClasses(std::uint32_t* table, std::uint32_t count, std::uint16_t base,
                 const ClassRange (&ranges)[N]) {
    for (std::uint32_t i = 0; i < count; ++i)
        table[i] = 0;
    // The ranges are not checked against the table: each must lie within count characters from
    // base.
    for (const ClassRange& range : ranges) {
        for (std::uint32_t c = range.first; c <= range.last; ++c)
            table[c - base] = range.cls;
    }
}

template <std::size_t N>
void FillPairs(std::uint32_t* table, std::uint32_t classes, const JoiningPairs (&pairs)[N]) {
    for (std::uint32_t i = 0; i < classes * classes; ++i)
        table[i] = 0;
    for (const JoiningPairs& entry : pairs) {
        for (std::uint32_t second : entry.seconds) {
            // The class count is also the row stride, so every class number must be below it: the
            // highest are 16 of 17 for Thai and 13 of 14 for Devanagari.
            if (second != 0)
                table[entry.first * classes + second] = 1;
        }
    }
}

}  // namespace

void DicBuildClusterTables(DicClusterTables* tables) {
    // These sizes must match the arrays in DicClusterTables and the strides used by the cluster
    // lengths.
    FillClasses(tables->thaiClass, 96, 0x0E00, kThaiClasses);
    FillPairs(tables->thaiPair, 17, kThaiPairs);
    FillClasses(tables->devanagariClass, 128, 0x0900, kDevanagariClasses);
    FillPairs(tables->devanagariPair, 14, kDevanagariPairs);
}
