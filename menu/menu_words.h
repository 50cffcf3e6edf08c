// The menu movie's command words and the shell's menu command index each stands for.
#pragma once

#include <windows.h>

inline constexpr int kMenuWordCount = 40;

// The index (0..39) of a movie command word, compared exactly (case included); -1 for
// "RUN_NOTHING", any other word and null.
int MenuCommandIndex(const WCHAR* word);
// The word of an index, or null outside 0..39.
const WCHAR* MenuCommandWord(int index);
