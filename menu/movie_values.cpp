// The movie's variables: flags from the model and the installed content, and the icon layout.
#include "movie_values.h"

#include "device/file_helpers.h"
#include "device/registry_helpers.h"
#include "menu_settings.h"

namespace {

// Answers the movie's yes-or-no variables and keeps its icon layout in the registry. ReadMenuFacts
// gathers the state of the device once, and MovieFlagValue then decides from that snapshot alone,
// without touching the device.
const WCHAR* YesNo(bool yes) {
    return yes ? u"Y" : u"N";
}

}  // namespace

MenuFacts ReadMenuFacts(DWORD modelId) {
    MenuFacts facts;
    facts.modelId = modelId;
    // Only the primary part of the language id is kept: 0x0412 becomes 0x12, which is 18,
    // kLanguageKorean.
    facts.systemLanguage = PRIMARYLANGID(GetSystemDefaultLangID());
    facts.alphaBrainInstalled = PathExists(kAlphaBrainFolder, FALSE) != FALSE;
    facts.vuzGameInstalled = PathExists(kVuzGameFolder, FALSE) != FALSE;
    facts.miconUpdaterInstalled = FileExists(kMiconUpdater) != FALSE;
    return facts;
}

std::optional<std::u16string> MovieFlagValue(const WCHAR* name, const MenuFacts& facts) {
    // Null has to be caught before the string_view is built, since that reads the text up to its
    // terminator.
    if (!name)
        return std::nullopt;
    const std::u16string_view variable(name);
    if (variable == u"OverseasVersion")
        return YesNo(facts.systemLanguage != kLanguageKorean);
    if (variable == u"VisibleDMB")
        return YesNo((facts.modelId & kModelHasDmb) != 0);
    if (variable == u"VisibleAlpha")
        return YesNo(facts.alphaBrainInstalled);
    if (variable == u"VisibleVUZGame")
        return YesNo(facts.vuzGameInstalled);
    // Both conditions must hold: a model id with bit 0x40 still gets "N" while the updater's file
    // is missing.
    if (variable == u"VisibleMicon")
        return YesNo((facts.modelId & kModelHasMicon) != 0 && facts.miconUpdaterInstalled);
    // An unknown name gives no value rather than "N", so the caller can leave the variable alone.
    return std::nullopt;
}

std::u16string ReadIconLocation() {
    return RegReadString(HKEY_LOCAL_MACHINE, kDisplayKey, kIconLocationValue, u"0|");
}

void StoreIconLocation(const WCHAR* text) {
    RegCreateWriteString(HKEY_LOCAL_MACHINE, kDisplayKey, kIconLocationValue, text ? text : u"");
}
