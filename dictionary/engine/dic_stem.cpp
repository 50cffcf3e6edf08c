// English stem candidates: one prefix and two tables of suffix rules.
#include "engine/dic_stem.h"

#include "engine/dic_string.h"

namespace {

// Prefixes in the order they are tried; the first the word starts with is taken.
const char* const kPrefixes[] = {"re", "in", "un", "de", "dis", "con", "pro"};

// clang-format off
// Table A: applied to the whole word when it has no prefix, and to the rest after a prefix.
const DicStemRule kTableA[] = {
    {"ive", "", "", "e"},     {"ive", "!e", "", ""},     {"ieth", "", "", "y"},
    {"th", "!y", "", ""},     {"st", "e", "", ""},       {"iest", "!aeiou", "", "y"},
    {"est", "!ey", "", ""},   {"est", "aeiou", "y", ""},
};
// Table B: applied in every pass.
const DicStemRule kTableB[] = {
    {"ion", "", "", "e"},       {"ication", "", "", "y"},   {"en", "!ey", "", ""},
    {"ions", "", "", "e"},      {"ications", "", "", "y"},  {"ens", "!ey", "", ""},
    {"ly", "", "", ""},         {"ing", "", "", "e"},       {"ing", "!e", "", ""},
    {"ings", "", "", "e"},      {"ings", "!e", "", ""},     {"d", "e", "", ""},
    {"ied", "!aeiou", "", "y"}, {"ed", "!ey", "", ""},      {"ed", "aeiou", "y", ""},
    {"r", "e", "", ""},         {"ier", "!aeiou", "", "y"}, {"er", "!ey", "", ""},
    {"er", "aeiou", "y", ""},   {"rs", "e", "", ""},        {"iers", "!aeiou", "", "y"},
    {"ers", "!ey", "", ""},     {"ers", "aeiou", "y", ""},  {"ies", "!aeiou", "", "y"},
    {"s", "aeiou", "y", ""},    {"es", "osxzh", "", ""},    {"s", "!sxzhy", "", ""},
    {"iness", "!aeiou", "", "y"}, {"ness", "aeiou", "y", ""}, {"ness", "!y", "", ""},
    {"'s", "", "", ""},         {"able", "!aeiou", "", ""}, {"able", "!aeiou", "", "e"},
    {"able", "e", "e", ""},     {"ment", "", "", ""},
};
// clang-format on

// Largest word the stemmer reads; the engine's queries are at most 127 characters.
constexpr std::uint32_t kWordBytes = 512;

bool SetMatches(const char* set, char c) {
    if (set[0] == 0)
        return true;
    const bool excluding = set[0] == '!';
    bool listed = false;
    for (const char* p = set + (excluding ? 1 : 0); *p != 0; ++p) {
        if (*p == c)
            listed = true;
    }
    return listed != excluding;
}

// The growing candidate list and its count.
class CandidateList {
public:
    CandidateList(char* word, char* list, std::uint32_t size)
        : m_word(word), m_list(list), m_size(size) {
        if (m_size > 0)
            m_list[0] = 0;
    }

    // Adds one candidate: the first also replaces the word. False once the list is full: it
    // holds more than its size less the reserve, or the candidate would not fit whole.
    bool Add(const char* text, std::uint32_t length) {
        const std::uint32_t used = m_length;
        const bool first = m_count == 0;
        const std::uint32_t needed = used + (first ? 0 : 1) + length + 1;
        if ((m_size < kDicStemListReserve || used > m_size - kDicStemListReserve) ||
            needed > m_size)
            return false;
        if (!first)
            m_list[m_length++] = '\t';
        for (std::uint32_t i = 0; i < length; ++i)
            m_list[m_length++] = text[i];
        m_list[m_length] = 0;
        if (first) {
            for (std::uint32_t i = 0; i < length; ++i)
                m_word[i] = text[i];
            m_word[length] = 0;
        }
        ++m_count;
        return true;
    }

    std::uint32_t Count() const { return m_count; }

private:
    char* m_word;
    char* m_list;
    std::uint32_t m_size;
    std::uint32_t m_length = 0;
    std::uint32_t m_count = 0;
};

// Applies each rule of the table to text in order; false once the list is full.
template <std::size_t N>
bool ApplyTable(const char* text, const DicStemRule (&table)[N], CandidateList& candidates) {
    char candidate[kWordBytes];
    const std::uint32_t length = DicStrLen(text);
    for (const DicStemRule& rule : table) {
        if (!DicStemRuleMatches(text, &rule))
            continue;
        const std::uint32_t stem = length - DicStrLen(rule.suffix);
        DicMemCopy(candidate, text, static_cast<int>(stem));
        std::uint32_t candidateLength = stem;
        if (rule.replacement[0] != 0)
            candidate[candidateLength++] = rule.replacement[0];
        if (!candidates.Add(candidate, candidateLength))
            return false;
    }
    return true;
}

const char* PrefixRest(const char* word) {
    for (const char* prefix : kPrefixes) {
        const std::uint32_t n = DicStrLen(prefix);
        if (DicStrCmpN(word, prefix, static_cast<int>(n)) == 0)
            return word + n;
    }
    return nullptr;
}

// Returns the number of candidates, or -2 with *stored set when the list filled up.
int Stem(char* word, char* list, std::uint32_t listSize, std::uint32_t* stored) {
    char whole[kWordBytes];
    DicStrCopyN(whole, word, kWordBytes - 1);  // the word buffer is overwritten as we go
    CandidateList candidates(word, list, listSize);
    const char* rest = PrefixRest(whole);
    bool ok = true;
    if (rest == nullptr)
        ok = ApplyTable(whole, kTableA, candidates);
    ok = ok && ApplyTable(whole, kTableB, candidates);
    if (ok && rest != nullptr) {
        ok = candidates.Add(rest, DicStrLen(rest)) && ApplyTable(rest, kTableA, candidates) &&
             ApplyTable(rest, kTableB, candidates);
    }
    if (stored != nullptr)
        *stored = candidates.Count();
    return ok ? static_cast<int>(candidates.Count()) : -2;
}

// Copies candidate number index of the tab-separated list into out (capacity bytes); false
// when the list holds fewer.
bool CandidateAt(const char* list, std::uint32_t index, char* out, std::uint32_t capacity) {
    const char* p = list;
    for (std::uint32_t i = 0; i < index; ++i) {
        while (*p != 0 && *p != '\t')
            ++p;
        if (*p == 0)
            return false;
        ++p;
    }
    std::uint32_t n = 0;
    for (; p[n] != 0 && p[n] != '\t' && n + 1 < capacity; ++n)
        out[n] = p[n];
    out[n] = 0;
    return true;
}

void Narrow(char* out, const char16_t* in, std::uint32_t capacity) {
    std::uint32_t i = 0;
    for (; in[i] != 0 && i + 1 < capacity; ++i)
        out[i] = static_cast<char>(in[i]);
    out[i] = 0;
}

void Widen(char16_t* out, const char* in, std::uint32_t capacity) {
    std::uint32_t i = 0;
    for (; in[i] != 0 && i + 1 < capacity; ++i)
        out[i] = static_cast<unsigned char>(in[i]);
    if (capacity > 0)
        out[i] = 0;
}

}  // namespace

int DicStemRuleMatches(const char* word, const DicStemRule* rule) {
    const std::uint32_t length = DicStrLen(word);
    const std::uint32_t n = DicStrLen(rule->suffix);
    if (length < n + 2 || DicStrCmp(word + length - n, rule->suffix) != 0)
        return 0;
    if (rule->first[0] == 0)
        return 1;
    const char before = word[length - n - 1];
    if (rule->second[0] != 0)
        return SetMatches(rule->first, word[length - n - 2]) && SetMatches(rule->second, before);
    return SetMatches(rule->first, before) ? 1 : 0;
}

int DicStemCandidates(char* word, char* list, std::uint32_t listSize, std::uint32_t* stored) {
    return Stem(word, list, listSize, stored);
}

int DicStem(bool wide, void* word, std::uint32_t wordCapacity, char* list, std::uint32_t listSize,
            std::uint32_t, bool next, std::int32_t* count, std::uint32_t* index) {
    char buffer[kWordBytes];
    const std::uint32_t bufferCapacity = wordCapacity < kWordBytes ? wordCapacity : kWordBytes;
    if (!next) {
        std::uint32_t stored = 0;
        int result = 0;
        if (wide) {
            Narrow(buffer, static_cast<const char16_t*>(word), bufferCapacity);
            result = Stem(buffer, list, listSize, &stored);
            Widen(static_cast<char16_t*>(word), buffer, wordCapacity);
        } else {
            result = Stem(static_cast<char*>(word), list, listSize, &stored);
        }
        // A full list still holds its first candidates: the count the fetches run to is the
        // number stored, so they end once those are used.
        *count = result == -2 ? static_cast<std::int32_t>(stored) : result;
        return 1;
    }
    if (listSize == 0 || list[0] == 0 || *count < 0 || static_cast<std::uint32_t>(*count) == *index)
        return 0;
    char copy[kWordBytes];
    DicStrCopyN(copy, list, kWordBytes - 1);
    if (!CandidateAt(copy, *index, buffer, bufferCapacity))
        return 0;
    if (wide)
        Widen(static_cast<char16_t*>(word), buffer, wordCapacity);
    else
        DicStrCopy(static_cast<char*>(word), buffer);
    ++*index;
    return 1;
}
