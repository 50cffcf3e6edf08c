// The first and last headword of a dictionary, and small utilities on result records.
#pragma once

#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicEngine;

// Fills first and last (either may be null, not both: 1201) with the first headword of the
// dictionary's first block and the last headword of its last block. 1200, 1402, 1404 (no
// directory or SUID table, or a word-index database without its directory), 1403 (a block
// without records), and the block reader's codes.
DicStatus DicGetHeadwordRange(DicEngine* engine, DicResultEntry* first, DicResultEntry* last,
                              std::uint32_t dictionaryId);

// The top 4 bits of the record's locator.
std::uint32_t DicGetEntryCategory(const DicResultEntry* entry);

// 1 when two records name the same entry: by the 24-bit entry numbers when entryNumbers is
// set, else when both locators and both values are equal.
int DicIsSameEntry(int entryNumbers, std::uint32_t locatorA, std::uint32_t valueA,
                   std::uint32_t locatorB, std::uint32_t valueB);

// Reads the locator stored before the length byte of a headword record whose text is at
// text and, unless shortForm, the u16 stored before the locator. On a big-endian host
// (littleEndianHost 0) the bytes are reversed.
void DicReadRecordLocator(int shortForm, int littleEndianHost, const std::uint8_t* text,
                          std::uint32_t* locator, std::uint16_t* value);

// Clears current and found.
void DicResetResultList(DicResultList* list);

// Makes a result record of the headword record whose text is at text: the headword (a byte
// copy when eightBit, else a UTF-16 copy, byte order exchanged unless copyWide) and the
// locator. The long form (shortForm 0) also stores the u16 before the locator right after the
// 260 bytes: only when outputSize holds it (at least 262 bytes), else 1201 and nothing is
// written. 0, or 1201 for null arguments.
DicStatus DicMakeResultEntry(int eightBit, int shortForm, const std::uint8_t* text,
                             std::uint32_t unused, int copyWide, void* output,
                             std::uint32_t outputSize, std::uint32_t digit);
