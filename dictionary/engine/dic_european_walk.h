// The walk shared by the European key builders. Each builder differs only in its rules: what
// ends the walk, whether '(' skips a group and "%U" escapes are skipped, whether '&' is
// spelled "and", which characters are dropped and how the rest are appended (folded or
// lowered). The walk takes the rules as a record, so each builder is a short table of them.
#pragma once

#include "engine/dic_key_walk.h"

#include <cstdint>

template <typename Char>
struct DicEuropeanRules {
    // True when the character at p ends the walk (text is the start, id the dictionary).
    bool (*ends)(const Char* p, const Char* text, std::uint32_t id);
    // True when '(' skips its group for this id (a missing ')' ends the walk).
    bool (*groups)(std::uint32_t id);
    bool escapes;  // "%U...?" escapes are skipped
    bool (*ampersand)(const Char* p, const Char* text, std::uint32_t id);  // '&' gives "and"
    const Char* dropped;  // characters dropped, zero-terminated
    // Appends the key form of c.
    void (*append)(DicKeyWriter<Char>& writer, Char c, std::uint32_t id);
};

template <typename Char>
constexpr bool DicCommaEnds(const Char* p, const Char*, std::uint32_t) {
    return *p == Char(',');
}
inline bool DicAlwaysGroups(std::uint32_t) {
    return true;
}
inline bool DicNeverGroups(std::uint32_t) {
    return false;
}
template <typename Char>
bool DicAlwaysAnd(const Char*, const Char*, std::uint32_t) {
    return true;
}
template <typename Char>
bool DicNeverAnd(const Char*, const Char*, std::uint32_t) {
    return false;
}

template <typename Char>
constexpr bool DicIsDropped(Char c, const Char* dropped) {
    for (; *dropped != Char(0); ++dropped) {
        if (*dropped == c)
            return true;
    }
    return false;
}

// The rules are a template argument (a constexpr record), so each builder's walk is compiled
// with its own rules inlined: the walk runs once per character of every key.
template <const auto& rules, typename Char>
Char* DicEuropeanWalk(Char* key, std::uint32_t capacity, const Char* text, std::uint32_t id) {
    DicKeyWriter<Char> writer(key, capacity);
    for (const Char* p = text; *p != Char(0);) {
        const Char c = *p;
        if (rules.ends(p, text, id))
            break;
        if (c == Char('(') && rules.groups(id)) {
            p = DicSkipKeyGroup(p, Char(')'));
            if (p == nullptr)
                break;
            continue;
        }
        if (rules.escapes && c == Char('%') && p[1] == Char('U')) {
            p = DicSkipKeyEscape(p);
            continue;
        }
        if (c == Char('&') && rules.ampersand(p, text, id))
            writer.PutText("and");
        else if (!DicIsDropped(c, rules.dropped))
            rules.append(writer, c, id);
        ++p;
    }
    return writer.Finish();
}
