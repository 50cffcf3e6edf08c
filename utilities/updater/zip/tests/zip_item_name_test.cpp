// Item names come out of the reader so that no name can leave the extraction folder.
#include "zip/zip_item_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const std::u16string& text) {
    return std::string(text.begin(), text.end());  // the cases are ASCII
}

TEST(ZipItemName, Cleaning) {
    struct Case {
        std::u16string_view name;
        std::u16string_view cleaned;
    };
    const Case cases[] = {
        {u"dir/file.txt", u"dir/file.txt"},
        {u"Windows\\NM_RSCENG.dll", u"Windows\\NM_RSCENG.dll"},
        {u"dir/", u"dir/"},
        {u"", u""},
        // A drive, then an upward path: what follows the last upward step, no leading separator.
        {u"C:\\Windows\\..\\NAND\\x.txt", u"NAND\\x.txt"},
        {u"C:\\..\\..\\NAND\\x.txt", u"NAND\\x.txt"},
        {u"C:D:x.txt", u"x.txt"},
        {u"a:b.txt", u"b.txt"},
        {u"/abs/path", u"abs/path"},
        {u"\\\\server\\share\\f", u"server\\share\\f"},
        {u"a/../b", u"b"},
        {u"a/b/../../c", u"c"},
        {u"a\\..\\..\\c", u"c"},
        {u"a/..\\b", u"b"},
        // Upward steps at the start, which only separators around ".." did not catch.
        {u"../evil.txt", u"evil.txt"},
        {u"..\\..\\Windows\\evil.dll", u"Windows\\evil.dll"},
        {u"a/../../b", u"b"},
        {u"C:../x", u"x"},
        {u"/../x", u"x"},
        // Upward steps at the end leave nothing to place.
        {u"..", u""},
        {u"a/..", u""},
        {u"a/b\\..", u""},
        // Dots that are not upward steps stay.
        {u"...", u"..."},
        {u"..foo/bar", u"..foo/bar"},
        {u"a/..b/c", u"a/..b/c"},
        {u"a/b../c", u"a/b../c"},
        {u"./a", u"./a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(std::u16string(c.name)));
        EXPECT_EQ(Utf8(CleanZipItemName(c.name)), Utf8(std::u16string(c.cleaned)));
    }
}

// Whatever the name, the result holds no upward step and no root or drive at its start.
TEST(ZipItemName, NoResultLeavesTheFolder) {
    const std::u16string pieces[] = {u"..", u".", u"a", u"/", u"\\", u":", u"C:", u"..."};
    std::u16string name;
    for (int n = 0; n < 8 * 8 * 8 * 8 * 8; ++n) {
        name.clear();
        for (int i = 0, v = n; i < 5; ++i, v /= 8)
            name += pieces[v % 8];
        std::u16string cleaned = CleanZipItemName(name);
        SCOPED_TRACE(Utf8(name) + " -> " + Utf8(cleaned));
        ASSERT_FALSE(!cleaned.empty() && (cleaned[0] == u'/' || cleaned[0] == u'\\'));
        ASSERT_FALSE(cleaned.size() >= 2 && cleaned[1] == u':');
        std::u16string framed = u"/" + cleaned + u"/";
        for (std::size_t at = 0; at + 4 <= framed.size(); ++at) {
            bool sepBefore = framed[at] == u'/' || framed[at] == u'\\';
            bool sepAfter = framed[at + 3] == u'/' || framed[at + 3] == u'\\';
            ASSERT_FALSE(sepBefore && sepAfter && framed.compare(at + 1, 2, u"..") == 0);
        }
    }
}

}  // namespace
