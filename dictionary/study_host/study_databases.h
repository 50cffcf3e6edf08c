// The dictionary database files of the study player and the dictionary ids it uses for each.
// It adds every file present when it opens the engine; the ids 0x0100 to 0x0104 it also
// searches have no file, so their searches report 1402.
#pragma once

#include <windows.h>

#include <cstdint>

inline constexpr WCHAR kStudyDatabaseFolder[] = u"\\NAND\\Program Files\\Lexora\\DB\\";

struct StudyDatabaseFile {
    const WCHAR* fileName;
    std::uint16_t dictionaryIds[2];
    int idCount;
};

inline constexpr StudyDatabaseFile kStudyDatabaseFiles[] = {
    {u"LXEngToKorDictionaryUCS2LESUIDDBwH.dat", {0x0600, 0}, 1},
    {u"LXKorToEngDictionaryUCS2LESUIDDBwH.dat", {0x0601, 0}, 1},
    {u"LXKorToKorDictionaryUCS2LESUIDDBwH.dat", {0x0604, 0}, 1},
    {u"LXKorToChnDictionaryUCS2LESUIDDBwH.dat", {0x0606, 0}, 1},
    {u"LXChnToKorDictionaryUCS2LESUIDDBwH.dat", {0x0607, 0x0608}, 2},
    {u"LXKorToJpnDictionaryUCS2LESUIDDBwH.dat", {0x0609, 0}, 1},
    {u"LXJpnToKorDictionaryUCS2LESUIDDBwH.dat", {0x060A, 0x060B}, 2},
    {u"OxfordEngToEngDictionaryUCS2LESUIDDBwH.dat", {0x0500, 0}, 1},
};

inline constexpr std::uint16_t kStudyIdsWithoutFile[] = {0x0100, 0x0101, 0x0102, 0x0103, 0x0104};
