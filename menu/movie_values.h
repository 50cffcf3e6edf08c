// The values the host gives the menu movie for the variables it asks about ("SETVALUE"), and
// the icon arrangement the movie keeps in the registry.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// What the answers depend on.
struct MenuFacts {
    DWORD modelId = 0;             // the model's capability bits
    WORD systemLanguage = 0;       // primary language id of the system
    bool alphaBrainInstalled = false;
    bool vuzGameInstalled = false;
    bool miconUpdaterInstalled = false;
};

inline constexpr DWORD kModelHasDmb = 0x10;
inline constexpr DWORD kModelHasMicon = 0x40;
inline constexpr WORD kLanguageKorean = 18;

inline constexpr WCHAR kAlphaBrainFolder[] = u"\\NAND\\MOVIE\\MegaStudy\\AlphaBrain";
inline constexpr WCHAR kVuzGameFolder[] = u"\\NAND\\VUZ Game";
inline constexpr WCHAR kMiconUpdater[] = u"\\NAND\\Program Files\\MiconUpdate\\FTPUpdate.exe";

// The device's facts for this model.
MenuFacts ReadMenuFacts(DWORD modelId);

// "Y"/"N" for the movie's flag variables ("OverseasVersion", "VisibleDMB", "VisibleAlpha",
// "VisibleVUZGame", "VisibleMicon"); nullopt for any other name.
std::optional<std::u16string> MovieFlagValue(const WCHAR* name, const MenuFacts& facts);

// DISPLAY "Flash Icon Location" ("0|" written back when missing or not a string).
std::u16string ReadIconLocation();
// Stores the movie's arrangement as DISPLAY "Flash Icon Location" (REG_SZ).
void StoreIconLocation(const WCHAR* text);
