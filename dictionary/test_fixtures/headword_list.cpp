// The generated headword list.
#include "test_fixtures/headword_list.h"

#include <iterator>
#include <random>

namespace dictest {

std::vector<std::u16string> GeneratedHeadwords(std::size_t count) {
    // The vowels come twice so words read a little like words; the accented letters are the
    // ones the European keys and orders treat apart.
    const char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzaeiouaeiouéèñüöçß";
    std::mt19937 random(20111019);
    std::vector<std::u16string> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string word;
        const int length = 3 + static_cast<int>(random() % 10);
        for (int j = 0; j < length; ++j)
            word += kLetters[random() % (std::size(kLetters) - 1)];
        if (random() % 4 == 0)
            word[0] =
                static_cast<char16_t>(word[0] >= u'a' && word[0] <= u'z' ? word[0] - 32 : word[0]);
        if (random() % 10 == 0)
            word.insert(word.size() / 2, random() % 2 ? u" " : u"-");
        if (random() % 20 == 0)
            word += u"'s";
        list.push_back(word);
    }
    return list;
}

}  // namespace dictest
