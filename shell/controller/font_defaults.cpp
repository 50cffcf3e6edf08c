// The font defaults by language and their writing under NEMAR\CONFIG\FONT.
#include "controller/font_defaults.h"

#include "device/registry_helpers.h"

namespace hubcore {

namespace {

constexpr WCHAR kFontResetKey[] = u"NEMAR\\CONFIG\\FONT\\Reset";
constexpr WCHAR kFontDefaultKey[] = u"NEMAR\\CONFIG\\FONT\\Default";

}  // namespace

// A LANGID holds the primary language in the low 10 bits and the sublanguage in the 6 above:
// 0x0804 gives primary 4, sub 2, and so Tahoma at weight 700. The faces are string literals, so
// the returned pointer stays valid.
FontDefault FontForLanguage(LANGID language) {
    WORD primary = language & 0x3FF;
    WORD sub = language >> 10;
    switch (primary) {
        case 7:
        case 9:
        case 13:
        case 25:
            return {u"Tahoma", 14, 6, 400};
        case 4:
            if (sub == 1)
                return {u"Tahoma", 14, 0, 400};
            if (sub == 2)
                return {u"Tahoma", 14, 0, 700};
            // Primary 4 with any other sublanguage gets the Arial fallback below.
            break;
        case 17:
            // Escapes keep the face name independent of the source file's encoding.
            return {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 12, 0, 700};
        case 18:
            return {u"\uAD74\uB9BC", 12, 0, 700};
        default:
            break;
    }
    return {u"Arial", 12, 0, 700};
}

void ApplyFontDefaults() {
    FontDefault font = FontForLanguage(GetSystemDefaultLangID());
    struct Value {
        const WCHAR* name;
        DWORD number;
    };
    // One table serves both keys, so Reset and Default get the same names and numbers.
    const Value kNumbers[] = {
        {u"Height", font.height}, {u"Width", font.width}, {u"Weight", font.weight}};
    RegWriteString(HKEY_LOCAL_MACHINE, kFontResetKey, u"FaceName", font.face);
    for (const Value& v : kNumbers)
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kFontResetKey, v.name, v.number);
    // The user's own choice stays: only missing values are filled in.
    if (!RegValueExists(HKEY_LOCAL_MACHINE, kFontDefaultKey, u"FaceName"))
        RegWriteString(HKEY_LOCAL_MACHINE, kFontDefaultKey, u"FaceName", font.face);
    // Each value is checked by itself: a stored Height of 16 stays while a missing Width is filled
    // in.
    for (const Value& v : kNumbers)
        if (!RegValueExists(HKEY_LOCAL_MACHINE, kFontDefaultKey, v.name))
            RegWriteDWORD(HKEY_LOCAL_MACHINE, kFontDefaultKey, v.name, v.number);
}

}  // namespace hubcore
