// Name patterns of FindFirstFileW: '*' matches any run of characters, '?' exactly one, and a
// pattern that ends in ".*" also matches the name without an extension (so "*.*" matches every
// name, also one without a dot). Both sides are compared after case folding.
#pragma once

#include <string_view>

namespace nemar::kernel {

bool HasWildcards(std::u16string_view pattern);

// pattern and name both already case-folded.
bool MatchesFindPattern(std::u16string_view pattern, std::u16string_view name);

}  // namespace nemar::kernel
