// The parse pass: one walk over an entry's text that builds the style records, the words, the
// paragraphs and the bracket pairs the layout, the drawing and the selection work from. Also
// the word search over the word table that those parts share.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

// Builds the tables of the display's text. 0, or 2001 (more than 4000 style records), 2002
// (more than 9800 words), 2003 (styles nested deeper than 30) — the pass stops there and still
// closes its tables — or 2005 (a closing tag with nothing open; the pass runs to the end).
DicStatus DicParseEntry(DicDisplay* display);

// The word containing the position or, forward, the first one after it (backward: the last
// one before it), searched from the table's cursor, which is left on the result. Without
// allowHeader the result is at least the first body word. An empty table answers with its
// terminating range {text length, text length}.
DicWordRange DicFindWord(DicEntryWordTable* table, std::uint32_t position, int allowHeader,
                         int forward);

// -1 when the text is UTF-16 and the word begins with an Arabic letter, else 1.
std::int32_t DicWordDirection(const DicDisplay* display, DicWordRange word);

// The base style record in force before any tag: font 0, no bits, mark[0] on text[1].
DicFontInfo DicBaseStyle(const DicDisplay* display);
