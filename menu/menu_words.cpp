// The table of the movie's command words, in the order of the shell's menu command indexes.
#include "menu_words.h"

#include <iterator>

namespace {

// Translates between command words and command indexes in both directions with one array, in which
// a word's position is its index: RUN_MUSIC is 1 and RUN_POWEROFF is 39. A word inserted in the
// middle would shift every index after it.
const WCHAR* const kWords[] = {
    u"RUN_VIDEOS",          u"RUN_MUSIC",        u"RUN_LEXIPLAY",      u"RUN_DMB",
    u"RUN_FLASH",           u"RUN_DICTIONARY",   u"RUN_PICTURES",      u"RUN_DOCUMENTS",
    u"RUN_BROWSER",         u"RUN_DOOTESTER",    u"RUN_DESKPAL",       u"RUN_MYPLUS",
    u"RUN_NOTEPAD",         u"RUN_ALPHABRAIN",   u"RUN_JUST15MIN",     u"RUN_KYOBOEBOOK",
    u"RUN_KTEBOOK",         u"RUN_TIMETRAINER",  u"RUN_VOCARA",        u"RUN_CHEKVIEW",
    u"RUN_MANVIEW",         u"RUN_CALCULATOR",   u"RUN_GLOBETIME",     u"RUN_MEASUREX",
    u"RUN_RECORDER",        u"RUN_WINDOWSEXPLORER", u"RUN_WINDOWS",    u"RUN_INTERNETBROWSER",
    u"RUN_UZARDWEB",        u"RUN_WLANPANEL",    u"RUN_WLANONOFF",     u"RUN_MICON",
    u"RUN_SOLITAIRE",       u"RUN_FREECELL",     u"RUN_GOSTOP",        u"RUN_GEMBREAKER",
    u"RUN_SKTGAME",         u"RUN_DEVICESETTINGS", u"RUN_CONTROLPANEL", u"RUN_POWEROFF",
};
// The array takes its size from the words listed, so a word added or dropped alone stops the
// build; a changed order does not.
static_assert(std::size(kWords) == kMenuWordCount);

}  // namespace

int MenuCommandIndex(const WCHAR* word) {
    if (!word)
        return -1;
    for (int i = 0; i < kMenuWordCount; ++i) {
        if (wcscmp(word, kWords[i]) == 0)
            return i;
    }
    return -1;
}

const WCHAR* MenuCommandWord(int index) {
    // The range is tested before the array is read, so the -1 of an unknown word gives null here.
    return index >= 0 && index < kMenuWordCount ? kWords[index] : nullptr;
}
