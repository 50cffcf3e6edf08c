// The rule of the caption face list: which enumerated faces it offers and how it keeps them
// in order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// False for raster faces, symbol and Macintosh character sets, a pitch-and-family byte of
// exactly 2, vertical faces ("@..."), and by language: on Korean systems (primary language 18)
// "SK고딕" and "VocamindFnt2", on Korean and Japanese (17) ones "Tahoma", "Arial", "Courier
// New" and "Times New Roman".
bool OfferedAsCaptionFace(const LOGFONTW& font, DWORD fontType, WORD language);

// Puts face before the first entry that sorts after it (system locale, case ignored); an
// equal entry keeps it out.
void InsertFaceSorted(std::vector<std::u16string>& faces, const std::u16string& face);
