// The markup tags of entry text: '%' and one to three characters opening or closing a section
// ("%B" ... "%b"), numbered by their place in the tag table. The formatter, the text
// extraction, the stepping through visible characters and the display all recognise tags here.
#pragma once

#include "engine/dic_block_filters.h"

#include <cstdint>

inline constexpr std::uint32_t kDicTagCount = 53;
// The table's last entry: "%" / "%", never matched; FindTag's answer for "no tag here".
inline constexpr std::uint32_t kDicNoTag = 52;

// Tag numbers the engine's own code names.
enum DicTagNumber : std::uint32_t {
    kDicTagEscape = 0,    // %U ... ? symbol escape
    kDicTagFree = 1,      // %F
    kDicTagHeadword = 2,  // %K
    kDicTagPhonetic = 3,  // %P
    kDicTagBody = 4,      // %M
    kDicTagMark1 = 24,    // %C1 to %C4: marks 24 to 27
    kDicTagMark4 = 27,
    kDicTagTitle = 37,     // %T
    kDicTagRun = 38,       // %Z7
    kDicTagExample = 39,   // %W5
    kDicTagListLast = 47,  // tags 39 to 47 are the list tags
    kDicTagNote = 43,      // %E
};

// Writes the 53 entries of the tag table.
void DicBuildTagTable(DicTagForm* table);

// The table built once for the engine's own walks.
const DicTagForm* DicTagTable();

// The tag starting at position (which holds '%'): 0 to 51, or kDicNoTag. *opening is 1 for
// an opening text, 0 for a closing one. In byte text "%U" is a tag only when a digit follows;
// UTF-16 text (wide) takes it without that test. Never reads past a terminator.
std::uint32_t DicFindMarkupTag(const DicTagForm* table, const void* position, int* opening,
                               int wide);

// Length in units of a tag's opening (opening 1) or closing text.
std::uint32_t DicTagTextLength(const DicTagForm* table, std::uint32_t tag, int opening);

// 1 when the section tag opens is shown under the display flag word.
int DicTagShown(std::uint32_t flags, std::uint32_t tag);
