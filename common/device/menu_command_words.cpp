// The movie's command words, in the order of MenuCommand.
#include "device/menu_command_words.h"

namespace {

struct Entry {
    MenuCommand command;
    const WCHAR* word;
};

// MenuCommandWord reads this table by position, so a new command needs its row at the same place
// here as in the enum.
constexpr Entry kWords[] = {
    {MenuCommand::kVideos, u"RUN_VIDEOS"},
    {MenuCommand::kMusic, u"RUN_MUSIC"},
    {MenuCommand::kLexiplay, u"RUN_LEXIPLAY"},
    {MenuCommand::kDmb, u"RUN_DMB"},
    {MenuCommand::kFlash, u"RUN_FLASH"},
    {MenuCommand::kDictionary, u"RUN_DICTIONARY"},
    {MenuCommand::kPictures, u"RUN_PICTURES"},
    {MenuCommand::kDocuments, u"RUN_DOCUMENTS"},
    {MenuCommand::kBrowser, u"RUN_BROWSER"},
    {MenuCommand::kDooTester, u"RUN_DOOTESTER"},
    {MenuCommand::kDeskpal, u"RUN_DESKPAL"},
    {MenuCommand::kMyPlus, u"RUN_MYPLUS"},
    {MenuCommand::kNotepad, u"RUN_NOTEPAD"},
    {MenuCommand::kAlphaBrain, u"RUN_ALPHABRAIN"},
    {MenuCommand::kJust15Min, u"RUN_JUST15MIN"},
    {MenuCommand::kKyoboEbook, u"RUN_KYOBOEBOOK"},
    {MenuCommand::kKtEbook, u"RUN_KTEBOOK"},
    {MenuCommand::kTimeTrainer, u"RUN_TIMETRAINER"},
    {MenuCommand::kVocara, u"RUN_VOCARA"},
    {MenuCommand::kChekView, u"RUN_CHEKVIEW"},
    {MenuCommand::kManView, u"RUN_MANVIEW"},
    {MenuCommand::kCalculator, u"RUN_CALCULATOR"},
    {MenuCommand::kGlobeTime, u"RUN_GLOBETIME"},
    {MenuCommand::kMeasurex, u"RUN_MEASUREX"},
    {MenuCommand::kRecorder, u"RUN_RECORDER"},
    {MenuCommand::kWindowsExplorer, u"RUN_WINDOWSEXPLORER"},
    {MenuCommand::kWindows, u"RUN_WINDOWS"},
    {MenuCommand::kInternetBrowser, u"RUN_INTERNETBROWSER"},
    {MenuCommand::kUzardWeb, u"RUN_UZARDWEB"},
    {MenuCommand::kWlanPanel, u"RUN_WLANPANEL"},
    {MenuCommand::kWlanOnOff, u"RUN_WLANONOFF"},
    {MenuCommand::kMicon, u"RUN_MICON"},
    {MenuCommand::kSolitaire, u"RUN_SOLITAIRE"},
    {MenuCommand::kFreeCell, u"RUN_FREECELL"},
    {MenuCommand::kGoStop, u"RUN_GOSTOP"},
    {MenuCommand::kGemBreaker, u"RUN_GEMBREAKER"},
    {MenuCommand::kSktGame, u"RUN_SKTGAME"},
    {MenuCommand::kDeviceSettings, u"RUN_DEVICESETTINGS"},
    {MenuCommand::kControlPanel, u"RUN_CONTROLPANEL"},
    {MenuCommand::kPowerOff, u"RUN_POWEROFF"},
};
// Stops the build when a row is missing, repeated or out of place: with the first two rows
// swapped, row 0 would hold kMusic, value 1. The words themselves are not checked, so a misspelt
// one still compiles and is simply never matched.
static_assert(InMenuCommandOrder(kWords));

}  // namespace

int MenuCommandIndex(const WCHAR* word) {
    // wcscmp needs a valid string, so null is answered here like an unknown word.
    if (!word)
        return -1;
    for (int i = 0; i < kMenuCommandCount; ++i) {
        // The row number can be returned as the command's value because the table is in enum
        // order. Whole words are compared, so "RUN_WINDOWS" passes over "RUN_WINDOWSEXPLORER" at
        // 25 and matches at 26.
        if (wcscmp(word, kWords[i].word) == 0)
            return i;
    }
    return -1;
}

const WCHAR* MenuCommandWord(int index) {
    // The index is signed, so both ends are tested before the table is read. The word returned is
    // a string literal: it stays valid for as long as this module is loaded, and the caller must
    // not free it.
    return index >= 0 && index < kMenuCommandCount ? kWords[index].word : nullptr;
}
