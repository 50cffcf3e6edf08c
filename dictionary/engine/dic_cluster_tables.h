// Class and pair tables of the Thai and Devanagari clusters, built once per engine at open and
// kept in its context, so the layout decides whether two characters form one cluster with two
// table lookups.
#pragma once

#include <cstdint>

struct DicClusterTables {
    std::uint32_t thaiClass[96];            // code - U+0E00 for U+0E00 to U+0E5F
    std::uint32_t thaiPair[17 * 17];        // first class x 17 + second class
    std::uint32_t devanagariClass[128];     // code - U+0900 for U+0900 to U+097F
    std::uint32_t devanagariPair[14 * 14];  // first class x 14 + second class
};

// Fills the tables; a pair entry of 1 means the second character joins the first's cluster.
void DicBuildClusterTables(DicClusterTables* tables);
