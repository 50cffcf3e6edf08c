// Word search of a database built with a word index: the query's words (runs of two or more
// ASCII letters) are looked up in the word table and its word blocks, their lists of entry
// numbers intersected, and the entries holding every word returned as result records.
#pragma once

#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;

// One query word's postings: a copy of the word and of its entry numbers (ascending by their
// low 24 bits).
struct DicWordPostings {
    std::uint8_t* word;
    std::uint16_t count;
    std::uint32_t* postings;
};

// The word search without a start entry and without centring.
DicStatus DicSearchWords(DicEngine* engine, std::uint32_t dictionaryId, const void* query,
                         DicResultList* list);

// The full operation: with start, results begin at its entry number; with start and centre,
// the window is centred on it (current gives its place). 0; 1200; 1201; 1402; 1401 (no word
// index or no word table); 1403 (a word not in the index); 1408 (a word with no postings);
// 1000; the block reader's codes. count = the entries found (at most the capacity).
DicStatus DicWordSearch(DicEngine* engine, std::uint32_t dictionaryId, const void* query,
                        const DicResultEntry* start, int centre, DicResultList* list);

// Looks word up (keyed with the database's id) and copies its postings into out. 0, 1201,
// 1403, 1000 or the block reader's codes. Release with DicFreeWordPostings.
DicStatus DicFindWordPostings(DicEngine* engine, DicDatabase* db, const void* word,
                              DicWordPostings* out);
void DicFreeWordPostings(DicEngine* engine, DicWordPostings* postings);

// Entry numbers present in every list, from start on, at most *count of them (in: capacity,
// out: found). 1408 when a list is empty, 1201 for null arguments.
DicStatus DicIntersectPostings(const DicWordPostings* lists, std::uint32_t listCount,
                               std::uint32_t start, std::uint32_t* results, std::uint32_t* count);

// Moves *start back so that a window of capacity common entries has the start entry at its
// middle where enough entries lie around it; *position receives its place in that window.
DicStatus DicCentreOnEntry(const DicWordPostings* lists, std::uint32_t listCount,
                           std::uint32_t* start, std::uint32_t capacity, std::uint32_t* position);
