// Kana helpers shared by the kana key and the Japanese order: the vowel of a hiragana and the
// base kana that its small and voiced forms fold to.
#pragma once

#include <cstdint>

// For a hiragana: writes its vowel kana (あ い う え お) into *vowel, or 0 when it has none
// (ゐ ゑ を ん ゕ and every non-hiragana), and returns the kana with its small or voiced
// partner resolved (ぁ→あ, か→が, っ and づ→つ, ぱ→は, わ→ゎ, ゔ→う, ゖ→け); other characters
// come back unchanged. vowel may be null.
std::uint16_t DicKanaVowel(std::uint16_t kana, std::uint16_t* vowel);

// Katakana U+30A1-U+30F4, U+30FD and U+30FE moved to hiragana, and ヵ ヶ ヷ ヸ ヹ ヺ to か け わ
// ゐ ゑ を; every other character unchanged.
std::uint16_t DicFoldToHiragana(std::uint16_t c);
