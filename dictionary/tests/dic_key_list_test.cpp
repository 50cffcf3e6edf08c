// The keys of whole word lists, one dictionary id per key builder: the generated headwords
// of the benchmarks and a list of rough words (brackets, separators, escapes, the folded and
// moved letters of every builder, words past the key buffer). Each list's keys are compared
// through a digest of all their units with the digest the per-character builders gave, so a
// faster builder has to give every key unchanged.
#include "engine/dic_key_writer.h"
#include "engine/dic_make_key.h"
#include "test_fixtures/headword_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> RoughWords(std::size_t count) {
    const char16_t kUnits[] =
        u"aAzZ09 ,|\t&%U?()[]{}<>-'./:_!*$@;"
        u"\u00E9\u00D1\u00F1\u00DF\u00C6\u00B7\u00B9\u00B2\u00B0\u00AE\u00A1\u00BD\u00C4\u00F6"
        u"\u0110\u0111\u0152\u0153\u0130\u0131\u1EA0\u2153\u2167\u24D2\u2022\u2013\u2019\u2070"
        u"\u0391\u03B2\u03AC\u0401\u043B\u0490\u30AB\u304B\u30FC\uAC00\u3131\u4E00\u4E2D"
        u"\uFF21\uFF08\uE000\uA300\u0643\u0627\uFE75\u1D04";
    std::mt19937 random(5);
    std::vector<std::u16string> words;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = i % 97 == 0 ? 120 + random() % 20 : 1 + random() % 16;
        std::u16string word;
        for (std::size_t j = 0; j < length; ++j)
            word += kUnits[random() % (std::size(kUnits) - 1)];
        words.push_back(word);
    }
    return words;
}

// FNV-1a over every unit of every key, terminators included.
std::uint64_t KeyDigest(const std::vector<std::u16string>& words, std::uint32_t id) {
    std::uint64_t digest = 0xCBF29CE484222325;
    char16_t key[kDicKeyUnits];
    for (const std::u16string& word : words) {
        DicMakeKey(kDicCharsetUtf16, key, kDicKeyUnits, word.c_str(), id, 0);
        for (const char16_t* p = key;; ++p) {
            digest = (digest ^ *p) * 0x100000001B3;
            if (*p == 0)
                break;
        }
    }
    return digest;
}

struct Case {
    std::uint32_t id;
    std::uint64_t headwords;  // digest of the generated headwords' keys
    std::uint64_t rough;      // digest of the rough words' keys
};

const Case kCases[] = {
    // clang-format off
    {0x000, 0xADDAE6ADE0E2483F, 0xEB091B3919BEEED0},
    {0x001, 0x61B94018DF3E37A5, 0x5FA4A416149465CE},
    {0x00B, 0xAF383DC400D176C7, 0x9134541FC56BE612},
    {0x00C, 0x19F878CB2C18A4E6, 0x1E359C92C41EA8B8},
    {0x00E, 0x61B94018DF3E37A5, 0x6AA34E6774A142FA},
    {0x00F, 0x61B94018DF3E37A5, 0xD0439FF0548481B1},
    {0x010, 0x20D303B8ECE5506B, 0x1237BE23793E105E},
    {0x103, 0xADDAE6ADE0E2483F, 0xEB091B3919BEEED0},
    {0x106, 0xB550431681ED66DF, 0x96374933DFA3A891},
    {0x107, 0x3723B470D477EFEF, 0xE83A2E71FE4059B1},
    {0x108, 0xB550431681ED66DF, 0xDF6CBAF9D876E5D0},
    {0x10A, 0xB550431681ED66DF, 0x2534C4E43CF353E9},
    {0x10B, 0xB550431681ED66DF, 0x4B627B41D8EA2F7F},
    {0x10C, 0xB550431681ED66DF, 0x806B0B0688C5D00B},
    {0x10D, 0xB550431681ED66DF, 0xF81825F3AAE01B05},
    {0x110, 0xB550431681ED66DF, 0x546F4ECBEFD45988},
    {0x115, 0xB550431681ED66DF, 0xC1A22773A3CAA4F4},
    {0x117, 0xE75C7F02F912EC37, 0xECFC4E5940DD59C9},
    {0x203, 0xB550431681ED66DF, 0x16C6BB0D34DB2BC3},
    {0x300, 0xADDAE6ADE0E2483F, 0x47896FC2AD2CFD9A},
    {0x301, 0x26CD3B6B0919BBE5, 0x68CE224C1E38D31A},
    {0x303, 0x20D303B8ECE5506B, 0xEF0971BAB70DFC65},
    {0x305, 0x61B94018DF3E37A5, 0x10D6CD2C5DF6B083},
    {0x513, 0xADDAE6ADE0E2483F, 0xEB091B3919BEEED0},
    {0x609, 0x61B94018DF3E37A5, 0x5FA4A416149465CE},
    {0x612, 0x82760F576F7C5963, 0x61D412619C7BDCF7},
    {0x800, 0xB550431681ED66DF, 0xAEF890F9D47AAC6F},
    {0x806, 0x515DBC38F88B9409, 0xACB8A6DC716002FC},
    {0x808, 0x18D400B96ED73314, 0xAC4423F6C0B1173E},
    {0x80C, 0xECE0AF6941299D49, 0x63785A03C3F42FFF},
    {0x810, 0xB550431681ED66DF, 0xED227ADBCD591AAD},
    {0x901, 0x3723B470D477EFEF, 0xFD322D4791F85B22},
    {0xA01, 0x61B94018DF3E37A5, 0xE3AB1E103394F2E2},
    {0xA0A, 0xBDE9A340E21831DF, 0x18823168B8E3B236},
    {0xFE01, 0xB550431681ED66DF, 0x03BF2DBC86AF75E0},
    // clang-format on
};

TEST(DicKeyListTest, KeysOfWholeListsAreUnchanged) {
    const std::vector<std::u16string> headwords = dictest::GeneratedHeadwords(100000);
    const std::vector<std::u16string> rough = RoughWords(20000);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << c.id);
        EXPECT_EQ(KeyDigest(headwords, c.id), c.headwords);
        EXPECT_EQ(KeyDigest(rough, c.id), c.rough);
    }
}

}  // namespace
