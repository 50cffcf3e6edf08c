// The zip reader over zips made in the test: listing, names, attributes and times, piecewise
// inflation, and every way a broken or hostile zip is refused.
#include "zip/zip_file_source.h"
#include "zip/zip_reader.h"

#include "zip/testing/zip_maker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests listing, inflating and refusing zips, mostly on zips that MakeZip builds in memory. Open
// gives a handle that closes itself, GetZipItem describes an item, and ReadItem collects its
// pieces and each result code. MemoryFile takes the place of a device file and can refuse to move
// or fail chosen reads. A reader has at most one item in progress, so the order of calls on a
// handle matters, and several tests depend on an item starting again after another call. Narrow
// turns names into plain strings for comparison, with a question mark for each character outside
// ASCII.
std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text; ++text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

std::uint64_t Ticks(const FILETIME& time) {
    return std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

// The starting value is not a success code, so the reader has to store kZipOk itself. The checks
// are not fatal because the function returns a value, so after a failure callers get an empty
// handle.
ZipHandlePtr Open(const std::vector<BYTE>& zip) {
    DWORD result = 0xFFFFFFFF;
    ZipHandlePtr handle(OpenZipMemory(zip.data(), static_cast<DWORD>(zip.size()), &result));
    EXPECT_EQ(result, kZipOk);
    EXPECT_TRUE(handle);
    return handle;
}

// Reads an item whole through a buffer of the given size; the results in order.
std::vector<BYTE> ReadItem(ZipHandle* zip, int index, DWORD pieceBytes, std::vector<DWORD>* results,
                           int uncompressedSize) {
    // results is appended to, so callers that use it twice clear it in between. At least one call
    // is made, so results->back() exists afterwards.
    std::vector<BYTE> buffer(pieceBytes), out;
    // The bound ends the loop even if the reader kept answering kZipMore; the last result is then
    // kZipMore and the caller's check fails.
    for (int guard = 0; guard < 100000; ++guard) {
        DWORD result = UnzipItemToMemory(zip, index, buffer.data(), pieceBytes);
        results->push_back(result);
        if (result == kZipMore) {
            out.insert(out.end(), buffer.begin(), buffer.end());
            continue;
        }
        // The final piece has no length of its own: it is what the full pieces have left of
        // uncompressedSize.
        if (result == kZipOk)
            out.insert(out.end(), buffer.begin(), buffer.begin() + (uncompressedSize - out.size()));
        break;
    }
    return out;
}

// A file in memory with a position, as a device file handle would be.
class MemoryFile : public ZipFile {
public:
    // closed is optional and must outlive the file. It is set by Close alone, not by destruction,
    // which lets a test tell the two apart.
    explicit MemoryFile(std::vector<BYTE> bytes, bool* closed = nullptr)
        : m_bytes(std::move(bytes)), m_closed(closed) {}
    bool Read(void* buffer, DWORD size, DWORD* read) override {
        // Counted before the fault check, so failed reads count too. With failAt 3, reads 1 and 2
        // work and 3 fails; read 4 works again unless fromThenOn is set.
        int readNumber = ++m_faults->reads;
        // Numbers start at 1, so failAt 0 never matches; the extra test of failAt keeps fromThenOn
        // alone from failing every read.
        if (m_failReads || readNumber == m_faults->failAt ||
            (m_faults->fromThenOn && m_faults->failAt && readNumber > m_faults->failAt))
            return false;
        // Reading at or past the end is a success with 0 bytes, as it is for a device file.
        std::uint64_t count = m_position < m_bytes.size()
                                  ? std::min<std::uint64_t>(size, m_bytes.size() - m_position)
                                  : 0;
        std::memcpy(buffer, m_bytes.data() + m_position, count);
        m_position += count;
        *read = static_cast<DWORD>(count);
        return true;
    }
    // Origins 0, 1 and 2 are the start, the current position and the end. A target before the
    // start is refused and leaves the position unchanged, while one past the end is accepted. With
    // m_cannotMove even a move by 0, which only asks for the position, fails.
    std::optional<std::uint64_t> Move(std::int64_t distance, int origin) override {
        if (m_cannotMove)
            return std::nullopt;
        std::int64_t base = origin == 0 ? 0 : origin == 1 ? m_position : m_bytes.size();
        if (base + distance < 0)
            return std::nullopt;
        m_position = base + distance;
        return m_position;
    }
    void Close() override {
        if (m_closed)
            *m_closed = true;
    }
    // Unlike the counted faults, this can be switched on and off by a test while the reader is
    // open.
    bool m_failReads = false;
    bool m_cannotMove = false;
    // Fault injection: the failAt-th read fails (0: none), and with fromThenOn every read after
    // it too. Shared, so a test can look at it after the reader has dropped the file.
    struct Faults {
        // Comparing this count with failAt afterwards tells whether the fault was reached.
        int reads = 0;
        int failAt = 0;
        bool fromThenOn = false;
    };
    std::shared_ptr<Faults> m_faults = std::make_shared<Faults>();
    // Public so that a test can set where the zip starts before handing the file over.
    std::uint64_t m_position = 0;

private:
    std::vector<BYTE> m_bytes;
    bool* m_closed;
};

// A folder, a deflated file and a stored file. The seeds differ, so bytes taken from the wrong
// item would not compare equal.
std::vector<ZipMakerItem> ThreeItems() {
    ZipMakerItem folder{.name = "Windows/", .data = {}, .method = 0, .externalAttributes = 0x10};
    ZipMakerItem text{.name = "Windows/readme.txt", .data = MakeMixedBytes(3000, 1)};
    ZipMakerItem stored{.name = "NAND/data.bin", .data = MakeMixedBytes(500, 2), .method = 0};
    return {folder, text, stored};
}

TEST(ZipReader, ListsItemsWithTheirInformation) {
    std::vector<BYTE> zip = MakeZip(ThreeItems());
    ZipHandlePtr handle = Open(zip);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(handle.get(), -1, &info), kZipOk);
    // For index -1 the index field carries the number of items, and the checks below expect the
    // other fields blank.
    EXPECT_EQ(info.index, 3);
    EXPECT_EQ(info.name[0], 0);
    EXPECT_EQ(info.attributes, 0u);
    EXPECT_EQ(Ticks(info.modificationTime), 0u);

    struct Expected {
        const char* name;
        DWORD attributes;
        int uncompressed;
        bool stored;
    };
    const Expected expected[] = {
        {"Windows/", 0x10, 0, true},
        {"Windows/readme.txt", 0x20, 3000, false},
        {"NAND/data.bin", 0x20, 500, true},
    };
    // Asked out of order: the reader walks back to the first item when it must.
    for (int index : {2, 0, 1, 1, 2}) {
        SCOPED_TRACE(index);
        ZipEntryInfo item;
        ASSERT_EQ(GetZipItem(handle.get(), index, &item), kZipOk);
        EXPECT_EQ(item.index, index);
        EXPECT_EQ(Narrow(item.name), expected[index].name);
        EXPECT_EQ(item.attributes, expected[index].attributes);
        EXPECT_EQ(item.uncompressedSize, expected[index].uncompressed);
        if (expected[index].stored) {
            EXPECT_EQ(item.compressedSize, item.uncompressedSize);
        } else {
            EXPECT_LT(item.compressedSize, item.uncompressedSize);
        }
        SYSTEMTIME dos{2025, 1, 0, 1, 17, 32, 0, 0};  // the maker's DOS time, bias 0
        FILETIME dosTime;
        ASSERT_TRUE(SystemTimeToFileTime(&dos, &dosTime));
        EXPECT_EQ(Ticks(item.modificationTime), Ticks(dosTime));
        // These items carry no timestamp block, so the one DOS time serves as all three times.
        EXPECT_EQ(Ticks(item.accessTime), Ticks(dosTime));
        EXPECT_EQ(Ticks(item.creationTime), Ticks(dosTime));
    }
}

TEST(ZipReader, HostileNamesAreCleaned) {
    struct Case {
        std::string stored;
        const char* cleaned;
    };
    const Case cases[] = {
        {"../../Windows/evil.dll", "Windows/evil.dll"},
        {"..\\..\\Windows\\evil.dll", "Windows\\evil.dll"},
        {"C:\\Windows\\..\\..\\NAND\\x.txt", "NAND\\x.txt"},
        {"/etc/passwd", "etc/passwd"},
        {"a/../../../b", "b"},
        {"a/..", ""},
        {std::string(300, 'n'), nullptr},  // longer than the field: cut to 259 characters
    };
    std::vector<ZipMakerItem> items;
    for (const Case& c : cases)
        items.push_back({.name = c.stored, .data = {'x'}});
    std::vector<BYTE> zip = MakeZip(items);
    ZipHandlePtr handle = Open(zip);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].stored);
        ZipEntryInfo info;
        ASSERT_EQ(GetZipItem(handle.get(), i, &info), kZipOk);
        // Even a name that cleans to nothing is listed with kZipOk; the empty name is the only
        // sign that there is nothing to place.
        if (cases[i].cleaned) {
            EXPECT_EQ(Narrow(info.name), cases[i].cleaned);
        } else {
            EXPECT_EQ(Narrow(info.name), std::string(259, 'n'));
        }
    }
}

TEST(ZipReader, NamesFromTheirCodePage) {
    // UTF-8 names say so with flag bit 11; others are in the OEM code page, ASCII here.
    std::vector<BYTE> zip = MakeZip({
        {.name = "\xED\x95\x9C/\xEA\xB8\x80.txt", .data = {'x'}, .flags = 0x0800},
        {.name = "plain.txt", .data = {'x'}},
    });
    ZipHandlePtr handle = Open(zip);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(handle.get(), 0, &info), kZipOk);
    // ED 95 9C decodes to U+D55C and EA B8 80 to U+AE00, so six bytes become two characters.
    EXPECT_EQ(std::u16string(info.name), u"\uD55C/\uAE00.txt");
    ASSERT_EQ(GetZipItem(handle.get(), 1, &info), kZipOk);
    EXPECT_EQ(std::u16string(info.name), u"plain.txt");
}

TEST(ZipReader, FolderAttributesFromTheHostSystem) {
    std::vector<BYTE> zip = MakeZip({
        {.name = "unixdir/", .versionMadeBy = 0x031E, .externalAttributes = 0x41ED0010},
        {.name = "unix.txt",
         .data = {'x'},
         .versionMadeBy = 0x031E,
         .externalAttributes = 0x81240000},
        // No folder bit at all, but a name that ends with a separator.
        {.name = "bare/", .versionMadeBy = 0x0014, .externalAttributes = 0},
    });
    ZipHandlePtr handle = Open(zip);
    // 0x41ED is a folder with mode 0755, giving 0x10 and 0x20; 0x8124 is a file nobody may write,
    // giving 0x20 and 0x01. The last item gets its folder bit from the trailing separator alone.
    const DWORD expected[] = {0x30, 0x21, 0x10};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ZipEntryInfo info;
        ASSERT_EQ(GetZipItem(handle.get(), i, &info), kZipOk);
        EXPECT_EQ(info.attributes, expected[i]);
    }
}

TEST(ZipReader, UtBlockWithFlagsOneGivesTheModificationTime) {
    std::vector<BYTE> zip = MakeZip({
        {.name = "a.txt", .data = {'a'}, .localExtra = MakeUtExtraBlock(1, {1700000000})},
    });
    ZipHandlePtr handle = Open(zip);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(handle.get(), 0, &info), kZipOk);
    // Unix seconds become 100 ns steps, plus the distance from 1601 to 1970.
    EXPECT_EQ(Ticks(info.modificationTime), 1700000000ull * 10000000 + 116444736000000000ull);
    SYSTEMTIME dos{2025, 1, 0, 1, 17, 32, 0, 0};
    FILETIME dosTime;
    ASSERT_TRUE(SystemTimeToFileTime(&dos, &dosTime));
    // The block gives one time only, so the other two still come from the DOS field.
    EXPECT_EQ(Ticks(info.accessTime), Ticks(dosTime));
    EXPECT_EQ(Ticks(info.creationTime), Ticks(dosTime));
}

TEST(ZipReader, ItemOf40000BytesIn16KiBPieces) {
    const std::vector<BYTE> data = MakeMixedBytes(40000, 7);
    for (int method : {0, 8}) {
        SCOPED_TRACE(method);
        std::vector<BYTE> zip = MakeZip({{.name = "big.bin", .data = data, .method = method}});
        ZipHandlePtr handle = Open(zip);
        std::vector<DWORD> results;
        std::vector<BYTE> out = ReadItem(handle.get(), 0, 16384, &results, 40000);
        // The end is reported together with the last bytes, not by an extra empty call: 2 * 16384
        // = 32768, and the third call brings the rest.
        EXPECT_EQ(results, (std::vector<DWORD>{kZipMore, kZipMore, kZipOk}));
        EXPECT_EQ(out, data) << "the last call's bytes are the 7232 remaining";
    }
}

TEST(ZipReader, EmptyItemEndsAtOnce) {
    std::vector<BYTE> zip = MakeZip({{.name = "empty.txt", .data = {}}});
    ZipHandlePtr handle = Open(zip);
    BYTE buffer[16];
    // The first call already returns kZipOk, which here means that 0 bytes were written.
    EXPECT_EQ(UnzipItemToMemory(handle.get(), 0, buffer, sizeof buffer), kZipOk);
}

TEST(ZipReader, SwitchingItemsStartsThemAgain) {
    const std::vector<BYTE> first = MakeMixedBytes(5000, 3), second = MakeMixedBytes(100, 4);
    std::vector<BYTE> zip =
        MakeZip({{.name = "first", .data = first}, {.name = "second", .data = second}});
    ZipHandlePtr handle = Open(zip);
    std::vector<BYTE> piece(1000);
    // Leaves the first item open with 1000 of its 5000 bytes read.
    ASSERT_EQ(UnzipItemToMemory(handle.get(), 0, piece.data(), 1000), kZipMore);
    std::vector<DWORD> results;
    EXPECT_EQ(ReadItem(handle.get(), 1, 1000, &results, 100), second);
    // Describing an item closes the one in progress too.
    ASSERT_EQ(UnzipItemToMemory(handle.get(), 0, piece.data(), 1000), kZipMore);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(handle.get(), 1, &info), kZipOk);
    results.clear();
    // The whole item is expected again from its first byte, not from byte 1000 where the earlier
    // read stopped. 5000 is a multiple of the piece size, and ReadItem gets the length right
    // whether the end comes with the fifth piece or in an empty sixth call.
    EXPECT_EQ(ReadItem(handle.get(), 0, 1000, &results, 5000), first);
}

TEST(ZipReader, BadArguments) {
    std::vector<BYTE> zip = MakeZip(ThreeItems());
    ZipHandlePtr handle = Open(zip);
    ZipEntryInfo info;
    BYTE buffer[64];
    // With three items, 3 is the first index past the end. Index -1 is valid for GetZipItem, as
    // the request for the count, but not for UnzipItemToMemory below.
    EXPECT_EQ(GetZipItem(handle.get(), 3, &info), kZipBadArguments);
    EXPECT_EQ(GetZipItem(handle.get(), -2, &info), kZipBadArguments);
    EXPECT_EQ(GetZipItem(handle.get(), 0, nullptr), kZipBadArguments);
    EXPECT_EQ(GetZipItem(nullptr, 0, &info), kZipBadArguments);
    EXPECT_EQ(UnzipItemToMemory(handle.get(), 3, buffer, 64), kZipBadArguments);
    EXPECT_EQ(UnzipItemToMemory(handle.get(), -1, buffer, 64), kZipBadArguments);
    EXPECT_EQ(UnzipItemToMemory(handle.get(), 1, nullptr, 64), kZipBadArguments);
    EXPECT_EQ(UnzipItemToMemory(handle.get(), 1, buffer, 0), kZipBadArguments);
    EXPECT_EQ(UnzipItemToMemory(nullptr, 1, buffer, 64), kZipBadArguments);
    EXPECT_EQ(CloseZip(nullptr), kZipBadArguments);

    // A handle with another type number. It lies on the stack, so CloseZip has to refuse it before
    // freeing anything.
    ZipHandle notAReader{2, nullptr};
    EXPECT_EQ(GetZipItem(&notAReader, 0, &info), kZipNotAZipReader);
    EXPECT_EQ(CloseZip(&notAReader), kZipNotAZipReader);
    // The reader still works after all of that.
    EXPECT_EQ(GetZipItem(handle.get(), 2, &info), kZipOk);
}

TEST(ZipReader, NotAZip) {
    // The inputs are nothing at all, a signature cut short, one repeated byte and noise. 70000
    // bytes is more than an end record with the longest possible comment can take up (22 + 65535).
    const std::vector<std::vector<BYTE>> inputs = {
        {}, {'P', 'K'}, std::vector<BYTE>(5000, 0x50), MakeMixedBytes(70000, 9)};
    for (const auto& bytes : inputs) {
        SCOPED_TRACE(bytes.size());
        DWORD result = 0;
        EXPECT_EQ(OpenZipMemory(bytes.data(), static_cast<DWORD>(bytes.size()), &result), nullptr);
        EXPECT_EQ(result, kZipCannotOpen);
    }
    DWORD result = 0;
    // A null pointer with a length is a bad argument, while the empty input above counts as data
    // that is not a zip.
    EXPECT_EQ(OpenZipMemory(nullptr, 10, &result), nullptr);
    EXPECT_EQ(result, kZipBadArguments);
}

TEST(ZipReader, EncryptedItemIsRefused) {
    std::vector<BYTE> zip = MakeZip({{.name = "secret.txt", .data = {'s'}, .flags = 0x0001},
                                     {.name = "open.txt", .data = {'o'}}});
    ZipHandlePtr handle = Open(zip);
    ZipEntryInfo info;
    EXPECT_EQ(GetZipItem(handle.get(), 0, &info), kZipOk) << "it can still be listed";
    BYTE buffer[16];
    // The flag alone decides: the maker stored the data unencrypted, and it is still refused. The
    // next line shows that the refusal does not spoil the handle for other items.
    EXPECT_EQ(UnzipItemToMemory(handle.get(), 0, buffer, sizeof buffer), kZipEncrypted);
    EXPECT_EQ(UnzipItemToMemory(handle.get(), 1, buffer, sizeof buffer), kZipOk);
}

// Offsets in a zip of one item: the local header at 0, its name at 30.
constexpr std::size_t kLocalMethod = 8, kLocalCrc = 14, kLocalHeaderBytes = 30;

// Finds the first directory entry by its signature, which in a zip of one item is that item's. The
// edits below add fixed field offsets to the result.
std::size_t CentralEntry(const std::vector<BYTE>& zip) {
    for (std::size_t i = 0; i + 4 <= zip.size(); ++i) {
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2)
            return i;
    }
    ADD_FAILURE() << "no central directory entry";
    return 0;
}

TEST(ZipReader, BrokenItemsFailCleanly) {
    const std::vector<BYTE> data = MakeMixedBytes(40000, 11);
    const std::vector<BYTE> deflated = MakeZip({{.name = "d.bin", .data = data}});
    const std::vector<BYTE> stored = MakeZip({{.name = "s.bin", .data = data, .method = 0}});
    // Both names have five characters and there is no extra field, so the data starts at 30 + 5 =
    // 35.
    const std::size_t dataAt = kLocalHeaderBytes + 5;
    // Takes the zip by value, so each case starts from an undamaged copy.
    auto changed = [](std::vector<BYTE> zip, auto change) {
        change(zip);
        return zip;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> zip;
        DWORD describe;
        DWORD inflate;  // the first result other than kZipMore
    };
    const Case cases[] = {
        {"corrupt deflate stream",
         changed(deflated, [&](auto& z) { std::memset(z.data() + dataAt + 100, 0xFF, 64); }),
         kZipOk, kZipInflateFailed},
        {"deflate stream ends early",
         changed(deflated,
                 [&](auto& z) {
                     // A final empty stored block right at the start: the stream ends at once.
                     const BYTE end[] = {0x01, 0x00, 0x00, 0xFF, 0xFF};
                     std::memcpy(z.data() + dataAt, end, sizeof end);
                 }),
         kZipOk, kZipInflateFailed},
        {"stored byte changed: CRC fails",
         changed(stored, [&](auto& z) { z[dataAt + 39999] ^= 0x01; }), kZipOk, kZipInflateFailed},
        {"CRC field wrong in both headers",
         changed(stored,
                 [&](auto& z) {
                     z[kLocalCrc] ^= 1;
                     // Changed in both places so that the two headers still agree, and only the
                     // data can contradict them.
                     z[CentralEntry(z) + 16] ^= 1;
                 }),
         kZipOk, kZipInflateFailed},
        {"method 12 (bzip2)",
         changed(deflated,
                 [&](auto& z) {
                     z[kLocalMethod] = 12;
                     // The method is at offset 10 in the directory entry and at 8 in the local
                     // header. Method 12 can still be described and fails only on inflating,
                     // whereas method 14 below is already refused when described.
                     z[CentralEntry(z) + 10] = 12;
                 }),
         kZipOk, kZipInflateFailed},
        {"method 14 (LZMA)",
         changed(deflated,
                 [&](auto& z) {
                     z[kLocalMethod] = 14;
                     z[CentralEntry(z) + 10] = 14;
                 }),
         kZipBadLocalHeader, kZipInflateFailed},
        {"local header signature broken", changed(deflated, [&](auto& z) { z[0] = 'X'; }),
         kZipBadLocalHeader, kZipBadLocalHeader},
        {"local header offset past the data",
         changed(deflated, [&](auto& z) { z[CentralEntry(z) + 44] = 0x7F; }), kZipBadLocalHeader,
         kZipBadLocalHeader},
        {"local extra field length past the end",
         changed(deflated,
                 [&](auto& z) {
                     // Claims 65535 bytes of extra field, more than the zip has left.
                     z[28] = 0xFF;
                     z[29] = 0xFF;
                 }),
         kZipBadExtraField, kZipInflateFailed},
        {"uncompressed size beyond 31 bits",
         changed(stored, [&](auto& z) { z[CentralEntry(z) + 27] = 0x80; }), kZipBadLocalHeader,
         kZipBadLocalHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD result = 0;
        ZipHandlePtr handle(OpenZipMemory(c.zip.data(), static_cast<DWORD>(c.zip.size()), &result));
        ASSERT_TRUE(handle) << std::hex << result;
        ZipEntryInfo info;
        EXPECT_EQ(GetZipItem(handle.get(), 0, &info), c.describe);
        std::vector<DWORD> results;
        // Inflating is tried even when describing failed, since the two calls may answer with
        // different codes.
        ReadItem(handle.get(), 0, 16384, &results, 40000);
        EXPECT_EQ(results.back(), c.inflate);
        // After a failure nothing is in progress: asking again starts over and fails the same.
        results.clear();
        ReadItem(handle.get(), 0, 16384, &results, 40000);
        EXPECT_EQ(results.back(), c.inflate);
    }
}

TEST(ZipReader, TruncatedOrDamagedDirectory) {
    const std::vector<BYTE> zip = MakeZip(ThreeItems());
    // The end record is 22 bytes long here. The first cut removes exactly that record, and the
    // others take away more.
    for (std::size_t cut : {zip.size() - 22, zip.size() - 23, zip.size() / 2, std::size_t{30}}) {
        SCOPED_TRACE(cut);
        DWORD result = 0;
        EXPECT_EQ(OpenZipMemory(zip.data(), static_cast<DWORD>(cut), &result), nullptr);
        EXPECT_EQ(result, kZipCannotOpen);
    }
    // The end record survives but the directory entries behind the first are overwritten.
    std::vector<BYTE> damaged = zip;
    std::size_t directory = CentralEntry(damaged);
    // The first entry is 46 + 8 = 54 bytes, so the second keeps its signature and two more bytes,
    // and the rest up to the end record is overwritten. Item 2 can be reached only by stepping
    // over those damaged lengths.
    std::memset(damaged.data() + directory + 60, 0xA5, damaged.size() - 22 - directory - 60);
    DWORD result = 0;
    ZipHandlePtr handle(OpenZipMemory(damaged.data(), static_cast<DWORD>(damaged.size()), &result));
    ASSERT_TRUE(handle);
    ZipEntryInfo info;
    EXPECT_EQ(GetZipItem(handle.get(), 0, &info), kZipOk);
    EXPECT_EQ(GetZipItem(handle.get(), 2, &info), kZipBadLocalHeader);
    BYTE buffer[64];
    DWORD inflated = UnzipItemToMemory(handle.get(), 1, buffer, sizeof buffer);
    // The second entry's fields are all filler, so the exact code is left open; it only must not
    // look like success.
    EXPECT_TRUE(inflated != kZipOk && inflated != kZipMore) << std::hex << inflated;
}

TEST(ZipReader, ZipInsideAFileFromItsPosition) {
    std::vector<BYTE> zip = MakeZip(ThreeItems());
    std::vector<BYTE> file = MakeMixedBytes(1000, 5);  // what lies before the zip
    file.insert(file.end(), zip.begin(), zip.end());
    bool closed = false;
    // The file is copied, because its bytes are needed again for the second half of the test.
    auto memoryFile = std::make_unique<MemoryFile>(file, &closed);
    memoryFile->m_position = 1000;
    DWORD result = 0xFFFFFFFF;
    // The flag decides whether the reader calls Close. The MemoryFile object itself passes to the
    // reader in both cases.
    ZipHandlePtr handle(OpenZipOnFile(std::move(memoryFile), false, &result));
    ASSERT_TRUE(handle);
    EXPECT_EQ(result, kZipOk);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(handle.get(), -1, &info), kZipOk);
    EXPECT_EQ(info.index, 3);
    std::vector<DWORD> results;
    EXPECT_EQ(ReadItem(handle.get(), 1, 16384, &results, 3000), MakeMixedBytes(3000, 1));
    handle.reset();
    EXPECT_FALSE(closed) << "a file given by the caller stays the caller's";

    auto owned = std::make_unique<MemoryFile>(file, &closed);
    owned->m_position = 1000;
    handle.reset(OpenZipOnFile(std::move(owned), true, &result));
    ASSERT_TRUE(handle);
    handle.reset();
    EXPECT_TRUE(closed) << "a file the reader was given to close is closed with it";
}

TEST(ZipReader, FileFailures) {
    std::vector<BYTE> zip = MakeZip(ThreeItems());
    bool closed = false;
    auto cannotTell = std::make_unique<MemoryFile>(zip, &closed);
    cannotTell->m_cannotMove = true;
    DWORD result = 0;
    EXPECT_EQ(OpenZipOnFile(std::move(cannotTell), true, &result), nullptr);
    EXPECT_EQ(result, kZipCannotTell);
    // With the closing flag set, the file is closed even though no reader came out of the call.
    EXPECT_TRUE(closed);

    auto failing = std::make_unique<MemoryFile>(zip);
    // The reader now owns the file, so this pointer may be used only while handle is open.
    MemoryFile* file = failing.get();
    ZipHandlePtr handle(OpenZipOnFile(std::move(failing), false, &result));
    ASSERT_TRUE(handle);
    file->m_failReads = true;
    ZipEntryInfo info;
    EXPECT_EQ(GetZipItem(handle.get(), 2, &info), kZipBadLocalHeader);
    BYTE buffer[512];
    EXPECT_NE(UnzipItemToMemory(handle.get(), 1, buffer, sizeof buffer), kZipOk);
    file->m_failReads = false;
    std::vector<DWORD> results;
    // Item 2 is the stored one; its 500 bytes fit the 512-byte buffer and come in one call.
    EXPECT_EQ(ReadItem(handle.get(), 2, 512, &results, 500), MakeMixedBytes(500, 2))
        << "the reader recovers once the file reads again";
}

// The Nth read of the file fails, once or from then on, for N from 1 until no fault fires:
// every item either comes out whole and right or fails with a result code, and after a single
// failed read the reader still reads every item right.
TEST(ZipReader, ReadFaultsAtEveryStep) {
    const std::vector<ZipMakerItem> items = ThreeItems();
    const std::vector<BYTE> zip = MakeZip(items);
    for (bool fromThenOn : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "read " << n << (fromThenOn ? " on" : " once"));
            auto file = std::make_unique<MemoryFile>(zip);
            // Kept apart from the file, because a failed open drops the file while the read count
            // is still needed.
            std::shared_ptr<MemoryFile::Faults> faults = file->m_faults;
            faults->failAt = n;
            faults->fromThenOn = fromThenOn;
            DWORD result = 0;
            ZipHandlePtr handle(OpenZipOnFile(std::move(file), false, &result));
            auto readAllItems = [&](bool mustSucceed) {
                for (int i = 0; i < int(items.size()); ++i) {
                    ZipEntryInfo info;
                    DWORD described = GetZipItem(handle.get(), i, &info);
                    // A fault may stop the description, but only with one of the two header codes;
                    // inflating is then skipped for this item.
                    if (described != kZipOk) {
                        EXPECT_FALSE(mustSucceed) << i;
                        EXPECT_TRUE(described == kZipBadLocalHeader ||
                                    described == kZipBadExtraField)
                            << std::hex << described;
                        continue;
                    }
                    std::vector<DWORD> results;
                    std::vector<BYTE> out =
                        ReadItem(handle.get(), i, 1024, &results, info.uncompressedSize);
                    // A result of kZipOk has to come with the right bytes even in the faulty pass,
                    // so a failed read must not pass as a short or altered item.
                    if (results.back() == kZipOk) {
                        EXPECT_EQ(out, items[i].data) << i;
                    } else {
                        EXPECT_FALSE(mustSucceed) << i;
                    }
                }
            };
            if (handle) {
                readAllItems(false);
                // The second pass demands success, so it runs only after the single fault has been
                // used up. Otherwise the fault could still strike during that pass.
                if (!fromThenOn && faults->reads >= n)
                    readAllItems(true);
            } else {
                // The fault hit while the zip was being opened.
                EXPECT_EQ(result, kZipCannotOpen);
            }
            // Once a whole run needs fewer than n reads, no later fault can be reached and the
            // search ends. The limit below stops the loop if the number of reads kept growing with
            // n.
            bool fired = faults->reads >= n;
            handle.reset();
            if (!fired)
                break;
            ASSERT_LT(n, 10000);
        }
    }
}

}  // namespace
