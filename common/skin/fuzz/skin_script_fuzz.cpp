// Reads arbitrary bytes as a "SKIN" layout script, line by line as the skin manager does: each
// line that is not skipped goes through the line parser, and each parsed control is filed in a
// control store (fonts, bitmaps of a module that has none, string ids). Any line is refused or
// read within its bounds. The bytes are widened one by one to UTF-16, as the build turns the
// ASCII scripts into resources.
#include "skin/skin_parser.h"
#include "skin/skin_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the script rules, as the builds of the kit differ in them.
    if (size == 0)
        return 0;
    skin::SkinScriptRules rules{(data[0] & 1) != 0, (data[0] & 2) != 0};
    std::u16string text(data + 1, data + size);

    skin::CSkinStore store;  // a fresh process-wide store: nothing carries over between inputs
    skin::SkinControlInfo control;
    std::u16string_view rest(text);
    while (!rest.empty()) {
        std::size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        if (skin::IsSkippedSkinLine(line))
            continue;
        std::u16string source;
        if (!skin::ParseSkinLine(control, line, source, rules))
            break;  // the manager stops at the first line that fails
        store.AddControl(control, source, nullptr);
    }
    return 0;
}
