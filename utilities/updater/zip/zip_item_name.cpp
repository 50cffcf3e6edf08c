// Zip item name cleaning.
#include "zip/zip_item_name.h"

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// The position right behind the first "<sep>..<sep>" in the name, or npos.
std::size_t AfterFirstUpwardStep(std::u16string_view name) {
    for (std::size_t i = 0; i + 4 <= name.size(); ++i) {
        if (IsSeparator(name[i]) && name[i + 1] == u'.' && name[i + 2] == u'.' &&
            IsSeparator(name[i + 3]))
            return i + 4;
    }
    return std::u16string_view::npos;
}

bool EndsWithUpwardStep(std::u16string_view name) {
    if (name == u"..")
        return true;
    return name.size() >= 3 && name.substr(name.size() - 2) == u".." &&
           IsSeparator(name[name.size() - 3]);
}

}  // namespace

std::u16string CleanZipItemName(std::u16string_view name) {
    for (;;) {
        if (name.size() >= 2 && name[1] == u':') {
            name.remove_prefix(2);
        } else if (!name.empty() && IsSeparator(name[0])) {
            name.remove_prefix(1);
        } else if (name.size() >= 3 && name[0] == u'.' && name[1] == u'.' && IsSeparator(name[2])) {
            // Not taken off by the device's own cleaning, which only looked for ".." between
            // two separators: "../x" would have left the extraction folder.
            name.remove_prefix(3);
        } else if (std::size_t after = AfterFirstUpwardStep(name);
                   after != std::u16string_view::npos) {
            name.remove_prefix(after);
        } else if (EndsWithUpwardStep(name)) {
            return {};
        } else {
            return std::u16string(name);
        }
    }
}
