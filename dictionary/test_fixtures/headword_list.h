// A generated list of headwords for the key tests and benchmarks: lower- and upper-case Latin
// words with accented letters (é è ñ ü ö ç ß), spaces, hyphens and apostrophes, from a fixed
// seed, so a test and a benchmark see the same words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dictest {

std::vector<std::u16string> GeneratedHeadwords(std::size_t count);

}  // namespace dictest
