// English stem candidates: when a query is not found as a headword, the search retries it with
// base forms made by stripping one English prefix and applying fixed suffix rules ("walked"
// gives "walke" and "walk"). No word list is known; the search tries each candidate in turn.
// Candidates are byte text; a UTF-16 query is narrowed first and the results widened back.
#pragma once

#include <cstdint>

// A suffix rule: the suffix, two character sets ("!" first excludes; empty matches anything)
// and the replacement (one character or empty). The suffix field holds the longest suffix,
// "ications", with its NUL.
struct DicStemRule {
    char suffix[9];
    char first[7];
    char second[7];
    char replacement[2];
};

// Room the candidate list keeps free: the list takes no candidate once it holds more than its
// size less this many bytes.
inline constexpr std::uint32_t kDicStemListReserve = 256;

// 1 when rule applies to word: the word ends with the suffix and has at least two more
// characters; the first set is tested against the character two before the suffix when the
// second set is given (the second then against the one just before), else against the one just
// before the suffix.
int DicStemRuleMatches(const char* word, const DicStemRule* rule);

// Writes the candidates of word into list (listSize bytes), separated by tabs, and the first
// candidate over word. Returns the number of candidates, or -2 when the list filled up (the
// candidates stored so far stay; *stored, when given, receives their number).
int DicStemCandidates(char* word, char* list, std::uint32_t listSize,
                      std::uint32_t* stored = nullptr);

// The search's entry. With next false: stems word (UTF-16 when wide, else bytes; wordCapacity
// in units, terminator included) into list, leaves the first candidate in word and the number
// of candidates in *count (when the list filled up, the number it holds), and returns 1.
// With next true: copies candidate *index into word and advances *index, returning 1, or
// returns 0 once the candidates are used up. dictionaryId is not used.
int DicStem(bool wide, void* word, std::uint32_t wordCapacity, char* list, std::uint32_t listSize,
            std::uint32_t dictionaryId, bool next, std::int32_t* count, std::uint32_t* index);
