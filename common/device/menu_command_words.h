// The main menu's 40 commands: the word the menu movie raises for each ("RUN_MUSIC") and the
// index kFlashToMainMessage carries to the shell (its MenuCommand value, 0..39). The menu host
// turns a word into the index; the shell runs the command of an index.
#pragma once

#include <windows.h>

#include <cstddef>

enum class MenuCommand : int {
    kVideos,
    kMusic,
    kLexiplay,
    kDmb,
    kFlash,
    kDictionary,
    kPictures,
    kDocuments,
    kBrowser,
    kDooTester,
    kDeskpal,
    kMyPlus,
    kNotepad,
    kAlphaBrain,
    kJust15Min,
    kKyoboEbook,
    kKtEbook,
    kTimeTrainer,
    kVocara,
    kChekView,
    kManView,
    kCalculator,
    kGlobeTime,
    kMeasurex,
    kRecorder,
    kWindowsExplorer,
    kWindows,
    kInternetBrowser,
    kUzardWeb,
    kWlanPanel,
    kWlanOnOff,
    kMicon,
    kSolitaire,
    kFreeCell,
    kGoStop,
    kGemBreaker,
    kSktGame,
    kDeviceSettings,
    kControlPanel,
    kPowerOff,
    kCount,
};

inline constexpr int kMenuCommandCount = static_cast<int>(MenuCommand::kCount);

// Whether a table with a row per command (rows with a `command` member) holds every command,
// each row at its command's index: the tables are read by index.
template <typename Row, std::size_t N>
constexpr bool InMenuCommandOrder(const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].command) != i)
            return false;
    }
    return N == static_cast<std::size_t>(kMenuCommandCount);
}

// The index (0..39) of a movie command word, compared exactly (case included); -1 for
// "RUN_NOTHING", any other word and null.
int MenuCommandIndex(const WCHAR* word);
// The word of an index, or null outside 0..39.
const WCHAR* MenuCommandWord(int index);
