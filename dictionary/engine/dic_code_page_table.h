// The code page 949 table file and its lookup. Databases of charset 4 store Korean text as
// code page 949 pairs; the engine turns a pair into UTF-16 with a table it loads once, at
// DicEngineOpen, from a small LZMA-packed file, and keeps in its own context.
//
// File: 48 bytes the engine does not interpret, u16 unpacked size (25632), u16 packed size P,
// then P bytes of LZMA data in the block form (13-byte header, stream).
// Table: 72 rows (lead bytes 0x81 to 0xC8) x 178 columns (trail bytes 0x41 to 0x5A, 0x61 to
// 0x7A, 0x81 to 0xFE) of u16 UTF-16 code units.
#pragma once

#include "engine/dic_types.h"

struct DicEngine;

inline constexpr std::uint32_t kDicCodePageTableRows = 72;
inline constexpr std::uint32_t kDicCodePageTableColumns = 178;
inline constexpr std::uint32_t kDicCodePageTableBytes =
    kDicCodePageTableRows * kDicCodePageTableColumns * 2;  // 25632
inline constexpr std::uint32_t kDicCodePageFileHeaderBytes = 52;

// Loads the table file at path into *table (allocated through the host, site 51; freed by the
// caller through the host). 0, or 1100 (open), 1101 (short read), 1311 (an unpacked size other
// than 25632), 1314 (decode failure), 1000 (memory). The file is closed on every path and
// nothing stays allocated on failure.
DicStatus DicLoadCodePageTable(DicEngine* engine, const char16_t* path, std::uint16_t** table);

// The UTF-16 unit of the code page 949 pair (lead, trail) in table, or 0 when table is null,
// the lead byte lies outside 0x81 to 0xC8 or the trail byte outside the three column ranges.
std::uint16_t DicUhcLookup(const std::uint16_t* table, std::uint8_t lead, std::uint8_t trail);

// Column of a trail byte, or -1 outside the three ranges.
int DicCodePageTableColumn(std::uint8_t trail);
