// The colour markup the SAMI reader writes into cue texts and the painter reads back:
// "[color#rrggbb]" opens a span, "[/color]" closes the innermost one. Also the 147-name
// colour table the reader looks font colours up in.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

inline constexpr std::u16string_view kColorOpen = u"[color#";
inline constexpr std::u16string_view kColorClose = u"[/color]";

// The "#rrggbb" text of a colour name (lower case), or null.
const WCHAR* FindColorName(std::u16string_view lowerName);

// The text with every "[color#...]" (to the end when it has no "]") and "[/color]" removed:
// what is measured and wrapped.
std::u16string StripColorMarkup(std::u16string_view text);
