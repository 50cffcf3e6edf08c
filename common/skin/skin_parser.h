// The line parser of the "SKIN" layout script. A script holds one control per line, its fields
// cut at "|" and taken by position ("1:" ... "10:"); the parser fills one control record from
// a line and hands field 8 (image and font sources) back for the control store to resolve.
#pragma once

#include "skin/skin_control_info.h"

#include <string>
#include <string_view>

namespace skin {

// Script rules that differ between builds of the kit. The audio player's build reads no "B"
// (no press feedback) token for images and has no "NE" role.
struct SkinScriptRules {
    bool noFeedbackToken = true;
    bool neverTouchedRole = true;
};

// Fills control from one control line. Page, style, stock brush, id and role are reset first;
// every other field keeps the value the record held before, so the caller reuses one record
// from line to line. Sets imageSource to field 8 (without its marker) when the line has one,
// else leaves it untouched. False when the line fails; the record is then partly filled.
bool ParseSkinLine(SkinControlInfo& control, std::u16string_view line, std::u16string& imageSource,
                   const SkinScriptRules& rules = {});

// Whether the line loop passes a line by: exactly one character (the CR an empty CRLF line
// leaves) or a "#" comment. An empty line is not skipped; it fails the parse.
bool IsSkippedSkinLine(std::u16string_view line);

// Decimal integer as the script writes it: blanks skipped, an optional sign, the digits up to
// the first other character; no digits give 0. Values beyond 32 bits are clamped.
int ParseSkinNumber(std::u16string_view text);

}  // namespace skin
