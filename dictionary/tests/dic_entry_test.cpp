// Entries opened from written databases: the SUID lookup, the formatter's runs and field
// modes, the bounded output, sections, plain text, examples, headword masking, the headword
// range and the result record utilities.
#include "engine_test_support.h"

#include "engine/dic_database.h"
#include "engine/dic_entry_format.h"
#include "engine/dic_entry_load.h"
#include "engine/dic_entry_mask.h"
#include "engine/dic_entry_records.h"
#include "engine/dic_entry_section.h"
#include "engine/dic_entry_text.h"
#include "engine/dic_markup_tags.h"

#include <cstring>
#include <string>

namespace dictest {
namespace {

// A database of the given words, each with its body, in the order given.
DatabaseSpec Entries(std::uint16_t id, std::uint8_t charset,
                     std::vector<std::pair<std::u16string, std::u16string>> words) {
    DatabaseSpec spec;
    spec.databaseId = id;
    spec.charset = charset;
    // Tiny blocks make a handful of words span several of them: five entries at two SUID records a
    // block need three SUID blocks, so a lookup has to choose between blocks.
    spec.headwordsPerBlock = 3;
    spec.entriesPerBlock = 2;
    spec.suidRecordsPerBlock = 2;
    spec.subTables.resize(1);
    // Order matters to the callers: they address the nth word given here with locator n, counting
    // from 1.
    for (auto& [headword, body] : words)
        spec.subTables[0].entries.push_back({headword, body, 0});
    return spec;
}

// Builds by hand the record that the loaders take. The headword is encoded in the database's
// charset, because the loaders get it as raw bytes, and it must fit the headword field since
// nothing here cuts it.
DicResultEntry Record(const std::u16string& headword, std::uint32_t locator, std::uint8_t charset) {
    // The braces zero the whole record, so the bytes after a shorter headword serve as its
    // terminator in both one-byte and two-byte charsets.
    DicResultEntry entry{};
    const auto bytes = EncodeText(headword, charset);
    std::memcpy(entry.headword, bytes.data(), bytes.size());
    entry.locator = locator;
    return entry;
}

// Reads 16-bit text out of a byte buffer, low byte first, so it depends on neither the buffer's
// alignment nor the host's byte order: 0x61 0x00 gives 'a'. The text must end in a zero unit, as
// no length is passed to stop the loop.
std::u16string WideText(const std::uint8_t* text) {
    std::u16string out;
    for (std::size_t i = 0;; i += 2) {
        const char16_t c = static_cast<char16_t>(text[i] | text[i + 1] << 8);
        if (c == 0)
            return out;
        out.push_back(c);
    }
}

// Runs the formatter on byte text and returns its output up to the first zero byte. The status is
// optional, so table cases can compare the text alone.
std::string FormatBytes(const std::string& body, std::uint32_t id, std::uint32_t capacity = 512,
                        DicStatus* status = nullptr) {
    // Filled with 'X' and not with zeros, so the terminator found below must have been written by
    // the formatter.
    std::vector<char> out(capacity, 'X');
    const DicStatus s = DicFormatEntryInto(out.data(), capacity, body.c_str(), id, 0, 1);
    if (status != nullptr)
        *status = s;
    return std::string(out.data());
}

// The id is an input like the body: it selects the field mode, which decides what happens to text
// around a tab.
struct FormatCase {
    const char* name;
    std::uint32_t id;
    const char* body;
    const char* formatted;
};

TEST(DicEntryFormat, RunsAndFieldModes) {
    // Text after %M is wrapped in a run, %Z7 to %z7, while a newline directly after %M stays
    // outside it. A list block interrupts the run: in "%M\na\n%W5e%w5\nb" the run holding "a\n"
    // closes before %W5, and a new one opens for "b" after the newline that follows %w5. Tags
    // nested in the list, such as %Q, open no run of their own. A %w5 without an opening tag is
    // plain run text, and a body without %M comes back unchanged.
    const FormatCase cases[] = {
        {"one line of meaning", 0x600, "%Kstudy%M\nto learn", "%Kstudy%M\n%Z7to learn%z7"},
        {"only a list block", 0x600, "%Kx%M\n%W5an example%w5", "%Kx%M\n%W5an example%w5"},
        {"text around a list", 0x600, "%M\na\n%W5e%w5\nb", "%M\n%Z7a\n%z7%W5e%w5\n%Z7b%z7"},
        {"nested lists close once", 0x600, "%Ma%W5%Qq%q%w5b", "%M%Z7a%z7%W5%Qq%q%w5%Z7b%z7"},
        {"mode 1 drops through the tab", 0x309, "%Kx%M\nhidden\tshown", "%Kx%M\n%Z7shown%z7"},
        {"mode 0 body ends at a tab", 0x300, "%Kx%M\nvisible\thidden", "%Kx%M\n%Z7visible%z7"},
        {"mode 0 head drops to the next tag", 0x301, "%Kab\tcd%Mx", "%Kab%M%Z7x%z7"},
        {"stray closing list tag", 0x600, "%Ma%w5b", "%M%Z7a%w5b%z7"},
        {"escape without digits at the end", 0x600, "%Mab%U", "%M%Z7ab%U%z7"},
        {"no body tag", 0x600, "plain", "plain"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatBytes(c.body, c.id), c.formatted) << c.name;
}

TEST(DicEntryFormat, NeverWritesPastItsBuffer) {
    // Each "a%W5%w5" of input gives 13 units of output: the formatter must stop at the
    // buffer's end instead of writing on.
    std::string body = "%M";
    // One round turns "a%W5%w5" into "%Z7a%z7%W5%w5", so 40 rounds and the leading %M make 2 + 40
    // * 13 = 522 units.
    for (int i = 0; i < 40; ++i)
        body += "a%W5%w5";
    DicStatus status = kDicOk;
    const std::string fits = FormatBytes(body, 0x600, 1024, &status);
    EXPECT_EQ(status, kDicOk);
    // Guards the test itself: a short result would make the capacities below too small a range to
    // mean anything.
    EXPECT_GT(fits.size(), 500u);
    const auto whole = static_cast<std::uint32_t>(fits.size());
    // The last capacity equals the text length and still fails, because the terminator needs a
    // unit too. Capacity 1 has room for nothing but the terminator.
    for (std::uint32_t capacity : {1u, 2u, 4u, 64u, whole / 2, whole}) {
        // The eight bytes beyond the stated capacity are a guard zone. They belong to the vector,
        // so an overrun shows up as a changed 'X' and not as undefined behaviour.
        std::vector<char> out(capacity + 8, 'X');
        EXPECT_EQ(DicFormatEntryInto(out.data(), capacity, body.c_str(), 0x600, 0, 1),
                  kDicErrNoEntry);
        // A failed call leaves an empty string, not a cut entry that a caller could take for a
        // whole one.
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[capacity], 'X') << capacity;
    }
    // The room of a run mark written and taken back at the end is needed as well.
    std::vector<char> enough(fits.size() + 4);
    // Four spare units are the three of "%Z7" and one for the terminator.
    EXPECT_EQ(DicFormatEntryInto(enough.data(), static_cast<std::uint32_t>(enough.size()),
                                 body.c_str(), 0x600, 0, 1),
              kDicOk);
    EXPECT_EQ(std::string(enough.data()), fits);
}

TEST(DicEntryFormat, DoubleBytePairsStayWhole) {
    // A trail byte equal to TAB must not be taken for the tab of mode 0.
    const std::string body = "%Kx%M\n\xB0\x09z\tcut";
    // 0xB0 is a lead byte and takes the 0x09 after it as its trail byte. The field therefore ends
    // at the later, real tab, which keeps the pair and "z" and drops "cut".
    EXPECT_EQ(FormatBytes(body, 0x300), "%Kx%M\n%Z7\xB0\x09z%z7");
}

TEST(DicMarkupTags, FindsTagsByTable) {
    const DicTagForm* tags = DicTagTable();
    int opening = -1;
    // The result is the tag's index in the table, and the letter's case goes to the separate
    // opening flag: %L07 and %l07 share index 42 and differ in the flag alone.
    EXPECT_EQ(DicFindMarkupTag(tags, "%L07x", &opening, 0), 42u);
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(DicFindMarkupTag(tags, "%l07x", &opening, 0), 42u);
    EXPECT_EQ(opening, 0);
    // In byte text %U counts as a tag when digits and '?' follow, so "%Ux" is no tag there. The
    // same characters in 16-bit text, marked by a last argument of 1, are accepted as tag 0.
    EXPECT_EQ(DicFindMarkupTag(tags, "%U12?", &opening, 0), 0u);
    EXPECT_EQ(DicFindMarkupTag(tags, "%Ux", &opening, 0), kDicNoTag);
    EXPECT_EQ(DicFindMarkupTag(tags, u"%Ux", &opening, 1), 0u);
    EXPECT_EQ(DicFindMarkupTag(tags, "%", &opening, 0), kDicNoTag);
    EXPECT_EQ(DicFindMarkupTag(tags, "%c3", &opening, 0), 26u);
    // Tag 4 is governed by bit 4 of the mask: 0x0010 shows it and 0x0001 does not.
    EXPECT_EQ(DicTagShown(0x0010, 4), 1);
    EXPECT_EQ(DicTagShown(0x0001, 4), 0);
    // Index 49 stays hidden even with sixteen bits set.
    EXPECT_EQ(DicTagShown(0xFFFF, 49), 0);
    // Tag 20 does not follow a bit of its own number but bit 0, so mask 1 shows it and mask 0
    // hides it.
    EXPECT_EQ(DicTagShown(1, 20), 1);
    EXPECT_EQ(DicTagShown(0, 20), 0);
}

class DicEntryTest : public EngineTest {};

// Takes five entries through three charsets, stored both with and without compression. The
// formatted text must not depend on how the blocks were stored.
TEST_F(DicEntryTest, LoadsAndFormatsEveryEntry) {
    for (std::uint8_t charset : {0, 2, 4}) {
        for (std::uint8_t compression : {0, 1}) {
            DatabaseSpec spec = Entries(0x600, charset,
                                        {{u"apple", u"%Kapple%M\nfruit"},
                                         {u"bear", u"%Kbear%M\nanimal"},
                                         {u"cat", u"%Kcat%M\npet"},
                                         {u"dog", u"%Kdog%M\nfriend"},
                                         {u"eel", u"%Keel%M\nfish"}});
            // Charset 4 gets a Korean body in its third entry, so double-byte characters pass
            // through the writer, the loader and the formatter as well.
            if (charset == 4) {
                spec.databaseId = 0x100;
                spec.subTables[0].entries[2].body = u"%K고양이%M\n동물";
            }
            spec.compression = compression;
            ASSERT_EQ(Add(u"e.dic", spec), kDicOk);
            for (std::uint32_t n = 1; n <= 5; ++n) {
                // Locators count from 1 and the entries vector from 0.
                const WriterEntry& written = spec.subTables[0].entries[n - 1];
                const DicResultEntry record = Record(written.headword, n, charset);
                ASSERT_EQ(DicLoadEntryBody(m_engine, spec.databaseId, &record, nullptr, nullptr, 0),
                          kDicOk);
                // The split point is the position of %M plus 3: two characters for the tag and one
                // for the newline. In "%Kapple%M\nfruit" %M is at 7, so ten characters are kept as
                // they are and "fruit" goes between the run marks.
                const auto expected = EncodeText(
                    written.body.substr(0, written.body.find(u"%M") + 3) + u"%Z7" +
                        written.body.substr(written.body.find(u"%M") + 3) + u"%z7",
                    charset);
                // Bytes in one text unit, and so in the terminator: two for charset 0, one for the
                // others.
                const std::size_t units = charset == 0 ? 2 : 1;
                // Compared by length and not as a C string, since 16-bit text has a zero byte in
                // each ASCII character.
                ASSERT_EQ(std::memcmp(m_engine->entryText, expected.data(), expected.size()), 0)
                    << int(charset) << " " << n;
                // First and last byte of the terminator; with one-byte units both checks read the
                // same byte.
                EXPECT_EQ(m_engine->entryText[expected.size()], 0);
                EXPECT_EQ(m_engine->entryText[expected.size() + units - 1], 0);
                // A successful load also records the dictionary and the entry as current, which is
                // what masking and the entry key rely on later.
                EXPECT_EQ(m_engine->currentDictionaryId, spec.databaseId);
                EXPECT_EQ(m_engine->currentEntry.locator, n);
            }
            // The next round uses the same file name, and often the same id, so the database is
            // taken out first.
            ASSERT_EQ(DicRemoveDatabase(m_engine, spec.databaseId), kDicOk);
        }
    }
}

TEST_F(DicEntryTest, LastSuidBlockIsTakenWhenItsPairUnderstatesIt) {
    DatabaseSpec spec = Entries(0x600, 0, {{u"a", u"%Ma"}, {u"b", u"%Mb"}, {u"c", u"%Mc"},
                                           {u"d", u"%Md"}, {u"e", u"%Me"}});
    WrittenDatabase written = WriteDatabase(spec);
    const std::uint32_t pairs = 3;  // two records per SUID block
    // A pair takes 8 bytes, so this overwrites the second 32-bit value of the third pair, at table
    // offset 8 * 2 + 4 = 20. It now reads 1, although the block holds locator 5. A search that
    // trusted the value would reject that block.
    PutLe(written.bytes, written.layout.suidTableOffset + 8 * (pairs - 1) + 4, 1, 4);
    ASSERT_EQ(AddBytes(u"s.dic", written.bytes), kDicOk);
    const DicResultEntry record = Record(u"e", 5, 0);
    ASSERT_EQ(DicLoadEntryBody(m_engine, 0x600, &record, nullptr, nullptr, 0), kDicOk);
    EXPECT_EQ(WideText(m_engine->entryText), u"%M%Z7e%z7");

    // Locator 77 lies beyond the records, so taking the last block must still end in a search of
    // its contents and not in a false hit.
    const DicResultEntry absent = Record(u"z", 77, 0);
    EXPECT_EQ(DicLoadEntryBody(m_engine, 0x600, &absent, nullptr, nullptr, 0), kDicErrNotFound);
    // The failed load clears what the successful one before it had set, so no stale entry remains
    // current.
    EXPECT_EQ(m_engine->currentDatabase, nullptr);
    EXPECT_EQ(m_engine->currentDictionaryId, kDicNoEntryId);
}

TEST_F(DicEntryTest, SuidWalkStopsAtTheBlockEnd) {
    DatabaseSpec spec = Entries(0x600, 2, {{u"a", u"%Ma"}, {u"b", u"%Mb"}});
    // Without compression the block's fields lie in the file as written, which lets the record
    // count be patched in place below.
    spec.compression = 0;
    // Room for eight records puts both entries into one SUID block.
    spec.suidRecordsPerBlock = 8;
    WrittenDatabase written = WriteDatabase(spec);
    for (const BlockInfo& block : written.layout.blocks) {
        // The count claims 60000 records where two exist. The walk must therefore be bounded by
        // the block's size as well as by the count.
        if (block.kind == BlockKind::Suid)
            PutLe(written.bytes, block.offset + 8, 60000, 4);  // record count far beyond
    }
    ASSERT_EQ(AddBytes(u"w.dic", written.bytes), kDicOk);
    // A missing locator is the hard case: no match stops the walk early, so it runs on to the
    // block's end.
    const DicResultEntry absent = Record(u"q", 9, 2);
    EXPECT_EQ(DicLoadEntryBody(m_engine, 0x600, &absent, nullptr, nullptr, 0), kDicErrNotFound);
    // The wrong count does not spoil the real records: locator 2 is still found.
    const DicResultEntry present = Record(u"b", 2, 2);
    EXPECT_EQ(DicLoadEntryBody(m_engine, 0x600, &present, nullptr, nullptr, 0), kDicOk);
}

TEST_F(DicEntryTest, EntryThatOutgrowsTheBufferFailsCleanly) {
    std::u16string body = u"%M";
    // Seven characters a round from a start of 2 stop at 60006 after 8572 rounds. Formatting turns
    // that into 2 + 8572 * 13 = 111438 units, so an entry that fits unformatted can outgrow the
    // buffer once its run marks are added.
    while (body.size() < 60000)
        body += u"a%W5%w5";
    DatabaseSpec spec = Entries(0x600, 2, {{u"huge", body}, {u"small", u"%Msmall"}});
    ASSERT_EQ(Add(u"h.dic", spec), kDicOk);
    const DicResultEntry huge = Record(u"huge", 1, 2);
    EXPECT_EQ(DicLoadEntryBody(m_engine, 0x600, &huge, nullptr, nullptr, 0), kDicErrNoEntry);
    // The failure leaves empty text and no current database, so the partly formatted entry cannot
    // be read.
    EXPECT_EQ(m_engine->entryText[0], 0);
    EXPECT_EQ(m_engine->currentDatabase, nullptr);
    // The engine stays usable: the next load from the same database succeeds and starts from a
    // fresh buffer.
    const DicResultEntry small = Record(u"small", 2, 2);
    EXPECT_EQ(DicLoadEntryBody(m_engine, 0x600, &small, nullptr, nullptr, 0), kDicOk);
    EXPECT_STREQ(reinterpret_cast<char*>(m_engine->entryText), "%M%Z7small%z7");
}

TEST_F(DicEntryTest, EntryPrefixIsSkipped) {
    DatabaseSpec spec = Entries(0x600, 2, {{u"a", u"ABCD%Kaa%M\nx"}});
    // With these two settings the stored body carries four characters ahead of its markup. The
    // expected text starts at %K, so "ABCD" must be gone before formatting.
    spec.blockHeaderDigit = 2;
    spec.optionsText = "000000001";
    ASSERT_EQ(Add(u"p.dic", spec), kDicOk);
    const DicResultEntry record = Record(u"a", 1, 2);
    ASSERT_EQ(DicLoadEntryBody(m_engine, 0x600, &record, nullptr, nullptr, 0), kDicOk);
    EXPECT_STREQ(reinterpret_cast<char*>(m_engine->entryText), "%Kaa%M\n%Z7x%z7");
}

TEST_F(DicEntryTest, ArgumentsAndMissingDatabase) {
    const DicResultEntry record = Record(u"a", 1, 0);
    // The checks have an order: first the engine, then the pointers, then the database. A null
    // record is reported as such although no database is open at this point.
    EXPECT_EQ(DicLoadEntryBody(nullptr, 0x600, &record, nullptr, nullptr, 0), kDicErrBadHandle);
    EXPECT_EQ(DicLoadEntryBody(m_engine, 0x600, nullptr, nullptr, nullptr, 0), kDicErrNullArgument);
    EXPECT_EQ(DicLoadEntryBody(m_engine, 0x600, &record, nullptr, nullptr, 0), kDicErrNotOpen);
    char out[8];
    // The size pointer is required, because it carries the capacity in and the length out.
    EXPECT_EQ(DicGetEntrySection(m_engine, 0x600, &record, out, nullptr, 1), kDicErrNullArgument);
    // A dictionary with no current entry has nothing to mask.
    EXPECT_EQ(DicMaskHeadword(m_engine), kDicErrNoEntry);
}

TEST_F(DicEntryTest, Sections) {
    DatabaseSpec spec = Entries(0x001, 2,
                                {{u"run", u"%Krun%P(r\u028cn) more%M\nto move"},
                                 {u"walk", u"%Kwalk%P%M\nto go"},
                                 {u"none", u"%M\nno sections"}});
    spec.databaseId = 0x001;
    ASSERT_EQ(Add(u"k.dic", spec), kDicOk);
    char out[64];
    std::uint32_t size = sizeof(out);
    const DicResultEntry run = Record(u"run", 1, 2);
    // On input the size is the buffer's capacity. After a copy it counts the terminator too, so
    // "run" gives 4.
    ASSERT_EQ(DicGetEntrySection(m_engine, 1, &run, out, &size, kDicSectionHeadword), kDicOk);
    EXPECT_STREQ(out, "run");
    EXPECT_EQ(size, 4u);
    size = sizeof(out);
    ASSERT_EQ(DicGetEntrySection(m_engine, 1, &run, out, &size, kDicSectionPhonetic), kDicOk);
    EXPECT_STREQ(out, "r?n");  // id 1 ends the section at ')'; the vowel has no code page 1252 form
    // Size 0 asks for the length without copying. The answer, 3, leaves out the terminator, so a
    // buffer of exactly that size gets "ru" in the next call; a caller has to add one.
    size = 0;
    ASSERT_EQ(DicGetEntrySection(m_engine, 1, &run, out, &size, kDicSectionHeadword), kDicOk);
    EXPECT_EQ(size, 3u);
    size = 3;
    ASSERT_EQ(DicGetEntrySection(m_engine, 1, &run, out, &size, kDicSectionHeadword), kDicOk);
    EXPECT_STREQ(out, "ru");
    // An empty section and a missing one both succeed with empty text: here %M follows %P at once,
    // and the next entry has no %K at all.
    const DicResultEntry walk = Record(u"walk", 2, 2);
    size = sizeof(out);
    ASSERT_EQ(DicGetEntrySection(m_engine, 1, &walk, out, &size, kDicSectionPhonetic), kDicOk);
    EXPECT_STREQ(out, "");
    const DicResultEntry none = Record(u"none", 3, 2);
    size = sizeof(out);
    ASSERT_EQ(DicGetEntrySection(m_engine, 1, &none, out, &size, kDicSectionHeadword), kDicOk);
    EXPECT_STREQ(out, "");
}

TEST_F(DicEntryTest, PhoneticSectionOfAWideDictionaryEndsAtItsBracket) {
    DatabaseSpec spec = Entries(0x600, 0, {{u"cat", u"%Kcat%P[k\u00e6t] x%M\nanimal"}});
    ASSERT_EQ(Add(u"w.dic", spec), kDicOk);
    char16_t out[32];
    // The size given for 16-bit text is the array's element count, not its size in bytes.
    std::uint32_t size = 32;
    const DicResultEntry cat = Record(u"cat", 1, 0);
    ASSERT_EQ(DicGetEntrySection(m_engine, 0x600, &cat, out, &size, kDicSectionPhonetic), kDicOk);
    // Both brackets are left out, and so is the " x" between the closing bracket and %M.
    EXPECT_EQ(std::u16string(out), u"k\u00e6t");
}

TEST_F(DicEntryTest, PlainTextDropsHiddenSectionsAndBlankLines) {
    DatabaseSpec spec = Entries(0x600, 2,
                                {{u"a", u"%K\n\n  head%M\n\n\nline one\n\n\nline %U176?two%W1hidden%w1!"}});
    ASSERT_EQ(Add(u"t.dic", spec), kDicOk);
    const DicResultEntry a = Record(u"a", 1, 2);
    char out[128];
    std::uint32_t size = sizeof(out);
    // %K and %M shown, %W1 hidden.
    ASSERT_EQ(DicGetEntryText(m_engine, 0x600, 0x0011 | 0x0040, &a, out, &size, 0, 0), kDicOk);
    const std::string text(out);
    // Position 0 means the newlines and spaces ahead of the first word were removed.
    EXPECT_EQ(text.find("head"), 0u) << text;
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    // The escape is replaced by its character by default, so its written form must not be left in
    // the text.
    EXPECT_EQ(text.find("%U176?"), std::string::npos);
    // The three newlines between the two lines shrink to a single one.
    EXPECT_NE(text.find("line one\nline "), std::string::npos) << text;
    // Here the size leaves the terminator out, unlike the 4 that the section call returns for
    // "run".
    EXPECT_EQ(size, text.size());
    // Escapes kept as written with bit 32.
    size = sizeof(out);
    ASSERT_EQ(DicGetEntryText(m_engine, 0x600, 0x0011 | 0x0040 | kDicTextKeepEscapes, &a, out,
                              &size, 0, 0),
              kDicOk);
    EXPECT_NE(std::string(out).find("%U176?"), std::string::npos);
    // A small output is cut and terminated.
    size = 5;
    ASSERT_EQ(DicGetEntryText(m_engine, 0x600, 0x0051, &a, out, &size, 0, 0), kDicOk);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(out, "head");
}

TEST_F(DicEntryTest, Examples) {
    DatabaseSpec spec = Entries(0x600, 2,
                                {{u"a", u"%M\nx%T title%t%W5one %Bbold%b%w5y%W5two%w5"},
                                 {u"b", u"%M\nonly %T a title%t"}});
    ASSERT_EQ(Add(u"x.dic", spec), kDicOk);
    char out[128];
    std::uint32_t size = sizeof(out);
    const DicResultEntry a = Record(u"a", 1, 2);
    ASSERT_EQ(DicGetEntryExamples(m_engine, 0x600, &a, out, &size, 0, 0, 0), kDicOk);
    // Text outside the title and the list blocks, here "x" and "y", is dropped. The pieces are
    // joined by newlines, and inner tags such as %B go while their text stays.
    EXPECT_STREQ(out, " title\none bold\ntwo");
    EXPECT_EQ(size, std::strlen(out));
    size = sizeof(out);
    // With the last two arguments set, the markup is kept, a space replaces the newline, and the
    // output ends after the first example.
    ASSERT_EQ(DicGetEntryExamples(m_engine, 0x600, &a, out, &size, 0, 1, 1), kDicOk);
    EXPECT_STREQ(out, "%T title%t %W5one %Bbold%b%w5");
    // The title alone would fit into 8 bytes, but a title without an example is not worth
    // returning, so the result is empty. Entry b below, which has a title and no example, gives
    // the same.
    size = 8;  // too small for the first example
    ASSERT_EQ(DicGetEntryExamples(m_engine, 0x600, &a, out, &size, 0, 0, 0), kDicOk);
    EXPECT_EQ(size, 0u);
    EXPECT_STREQ(out, "");
    const DicResultEntry b = Record(u"b", 2, 2);
    size = sizeof(out);
    ASSERT_EQ(DicGetEntryExamples(m_engine, 0x600, &b, out, &size, 0, 0, 0), kDicOk);
    EXPECT_EQ(size, 0u);
    EXPECT_STREQ(out, "");
}

TEST_F(DicEntryTest, MaskingMatchesInflections) {
    DatabaseSpec spec = Entries(
        0x600, 0,
        {{u"study", u"%Kstudy%M\nHe studies. I study. Studying studyhall %Bstudy%b restudy"}});
    // This attribute turns on matching by inflected word. The next test leaves it unset, and there
    // the headword is masked wherever its letters occur, even inside a longer word.
    spec.attributes[2] = 2;
    ASSERT_EQ(Add(u"m.dic", spec), kDicOk);
    const DicResultEntry study = Record(u"study", 1, 0);
    ASSERT_EQ(DicLoadEntryBody(m_engine, 0x600, &study, nullptr, nullptr, 0), kDicOk);
    // Masking rewrites the engine's loaded text in place, so an entry has to be loaded first.
    ASSERT_EQ(DicMaskHeadword(m_engine), kDicOk);
    // The stars replace the stem one for one and the ending stays: "studies" becomes five stars
    // and "es". Case is ignored, as "Studying" shows. "studyhall" and "restudy" are other words
    // and stay, and so does the headword in its own %K section.
    EXPECT_EQ(WideText(m_engine->entryText),
              u"%Kstudy%M\n%Z7He *****es. I *****. *****ing studyhall %B*****%b restudy%z7");
}

TEST_F(DicEntryTest, MaskingWithoutInflectionsAndOfBytes) {
    DatabaseSpec spec = Entries(0x600, 2, {{u"cat", u"%Kcat%M\ncat cats %Ccat%c scat"}});
    ASSERT_EQ(Add(u"b.dic", spec), kDicOk);
    const DicResultEntry cat = Record(u"cat", 1, 2);
    ASSERT_EQ(DicLoadEntryBody(m_engine, 0x600, &cat, nullptr, nullptr, 0), kDicOk);
    ASSERT_EQ(DicMaskHeadword(m_engine), kDicOk);
    // Plain matching masks "cat" inside "cats" and "scat" too, and leaves the rest of those words
    // readable.
    EXPECT_STREQ(reinterpret_cast<char*>(m_engine->entryText),
                 "%Kcat%M\n%Z7*** ***s %C***%c s***%z7");
}

TEST_F(DicEntryTest, MaskingNeverTouchesTags) {
    // A one-letter headword matching tag letters: "%Z7", "%z7" and "%U" must survive.
    DatabaseSpec spec = Entries(0x600, 2, {{u"z", u"%Kz%M\nz %U161? u z"}});
    spec.attributes[2] = 2;
    ASSERT_EQ(Add(u"z.dic", spec), kDicOk);
    const DicResultEntry z = Record(u"z", 1, 2);
    ASSERT_EQ(DicLoadEntryBody(m_engine, 0x600, &z, nullptr, nullptr, 0), kDicOk);
    ASSERT_EQ(DicMaskHeadword(m_engine), kDicOk);
    EXPECT_STREQ(reinterpret_cast<char*>(m_engine->entryText), "%Kz%M\n%Z7* %U161? u *%z7");
    // The key is still "z" after masking, so starring the text does not cost the caller the
    // headword.
    char key[kDicEntryKeyBytes];
    ASSERT_EQ(DicGetEntryKey(m_engine, key), kDicOk);
    EXPECT_STREQ(key, "z");
}

TEST_F(DicEntryTest, HeadwordRange) {
    DatabaseSpec spec = GeneratedSpec(10, 0);
    // Ten headwords at four a block fill three blocks, the last one partly, so the last headword
    // is neither in the first block nor at the end of a full one.
    spec.headwordsPerBlock = 4;
    ASSERT_EQ(Add(u"g.dic", spec), kDicOk);
    DicResultEntry first{};
    DicResultEntry last{};
    ASSERT_EQ(DicGetHeadwordRange(m_engine, &first, &last, 0x600), kDicOk);
    EXPECT_EQ(WideText(first.headword), u"word00000");
    EXPECT_EQ(first.locator, 1u);
    EXPECT_EQ(WideText(last.headword), u"word00009");
    EXPECT_EQ(last.locator, 10u);
    // Either end may be left out by passing null, but not both, as there would be nothing to
    // return.
    DicResultEntry only{};
    ASSERT_EQ(DicGetHeadwordRange(m_engine, nullptr, &only, 0x600), kDicOk);
    EXPECT_EQ(only.locator, 10u);
    EXPECT_EQ(DicGetHeadwordRange(m_engine, nullptr, nullptr, 0x600), kDicErrNullArgument);
    EXPECT_EQ(DicGetHeadwordRange(m_engine, &first, nullptr, 0x700), kDicErrNotOpen);
    EXPECT_EQ(DicGetHeadwordRange(nullptr, &first, nullptr, 0x600), kDicErrBadHandle);
}

TEST(DicResultRecords, Utilities) {
    // A long-form record: u16 value, locator, length, text, terminator.
    const std::uint8_t record[] = {0x34, 0x12, 0x05, 0x00, 0x00, 0x30, 3, 'a', 'b', 'c', 0};
    // Callers hold a pointer to the text, and the fields are found by counting back from it: the
    // length at -1, the locator at -5 and the value at -7.
    const std::uint8_t* text = record + 7;
    std::uint32_t locator = 0;
    std::uint16_t value = 0;
    DicReadRecordLocator(0, 1, text, &locator, &value);
    // The bytes 05 00 00 30 are read low byte first.
    EXPECT_EQ(locator, 0x30000005u);
    EXPECT_EQ(value, 0x1234);

    DicResultEntry entry{};
    EXPECT_EQ(DicMakeResultEntry(1, 1, text, 0, 0, &entry, sizeof(entry), 4), kDicOk);
    EXPECT_STREQ(reinterpret_cast<char*>(entry.headword), "abc");
    EXPECT_EQ(entry.locator, 0x30000005u);
    // The category is the top four bits of the locator: 0x30000005 gives 3.
    EXPECT_EQ(DicGetEntryCategory(&entry), 3u);
    // The long form needs room after the 260 bytes; a plain record is refused untouched.
    DicResultEntry plain{};
    EXPECT_EQ(DicMakeResultEntry(1, 0, text, 0, 0, &plain, sizeof(plain), 4), kDicErrNullArgument);
    EXPECT_EQ(plain.locator, 0u);
    std::uint8_t wide[sizeof(DicResultEntry) + 4] = {};
    EXPECT_EQ(DicMakeResultEntry(1, 0, text, 0, 0, wide, sizeof(wide), 4), kDicOk);
    // The record's value follows the 260 bytes of the plain entry, low byte first.
    EXPECT_EQ(wide[260], 0x34);
    EXPECT_EQ(wide[261], 0x12);

    // With a first argument of 1 the top four bits of the locators and the accompanying values are
    // ignored, so both sides count as entry 5. With 0 that difference makes them distinct.
    EXPECT_EQ(DicIsSameEntry(1, 0x10000005, 0, 0x20000005, 9), 1);
    EXPECT_EQ(DicIsSameEntry(0, 0x10000005, 0, 0x20000005, 0), 0);
    EXPECT_EQ(DicIsSameEntry(0, 7, 1, 7, 1), 1);
    DicResultList list{nullptr, 5, 3, 1};
    DicResetResultList(&list);
    // A reset clears the position and the found number but keeps the count of 5.
    EXPECT_EQ(list.current, 0u);
    EXPECT_EQ(list.found, 0u);
    EXPECT_EQ(list.count, 5u);
}

}  // namespace
}  // namespace dictest
