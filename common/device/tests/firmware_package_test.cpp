// The firmware package: the open check, the section word, the checksum, the section walk and
// the full check, over packages made by the builder and then changed where a case needs it.
#include "device/firmware_builder.h"
#include "device/firmware_package.h"
#include "device/firmware_sections.h"
#include "device/firmware_verify.h"
#include "device/package_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds packages in memory, damages chosen bytes or header fields, and runs the checks and the
// section walker over them through a PackageSource. A header change goes through HeaderOf and
// RewriteFirmwareHeader, whose last argument says whether the checksum is brought up to date. The
// absolute offsets rest on one layout: a 76-byte header, the updater, then records with an 8-byte
// head of length and type before their data. Resizing or patching a package therefore means
// keeping the payload length, and where needed the checksum, in step with the bytes.
std::vector<BYTE> Bytes(std::size_t count, BYTE value) {
    return std::vector<BYTE>(count, value);
}

// A build error is reported with EXPECT because ASSERT returns without a value and cannot be used
// in a function that returns one. The caller then goes on with whatever bytes the result holds.
std::vector<BYTE> Build(FirmwarePackageSpec spec) {
    FirmwareBuildResult built = BuildFirmwarePackage(spec);
    EXPECT_EQ(built.error, "");
    return built.bytes;
}

// The 100-byte updater puts the first section head at 76 + 100 = 176 and its data at 184. Tests
// below patch these offsets directly, so another updater length here would move them.
FirmwarePackageSpec SmallSpec() {
    FirmwarePackageSpec spec;
    spec.modelName = u"NEMAR K1";
    spec.versionText = u"1.02.003";
    spec.updater = Bytes(100, 0xAB);
    spec.sections = {{kSectionDeleteList, {'a', '\r', '\n'}}};
    return spec;
}

// The package must hold at least kFirmwareHeaderBytes bytes: the span has a fixed length and does
// not look at the size of the vector.
FirmwarePackageHeader HeaderOf(const std::vector<BYTE>& package) {
    return ParseFirmwareHeader(
        std::span<const BYTE, kFirmwareHeaderBytes>(package.data(), kFirmwareHeaderBytes));
}

void SetModelField(FirmwarePackageHeader& header, std::u16string_view field) {
    // The field is cleared first so that a shorter name, such as "SQ K6" over "NEMAR K1", leaves
    // no old characters behind and is followed by zeros.
    std::memset(header.modelName, 0, sizeof header.modelName);
    std::memcpy(header.modelName, field.data(), field.size() * sizeof(WCHAR));
}

// A source whose reads fail from a given offset on, as a failing card would.
class FailingSource : public PackageSource {
public:
    FailingSource(const std::vector<BYTE>& bytes, std::uint64_t failFrom)
        : m_inner(bytes), m_failFrom(failFrom) {}
    std::uint64_t Size() override { return m_inner.Size(); }
    std::int64_t ReadAt(std::uint64_t offset, std::span<BYTE> buffer) override {
        // A read that touches a byte at or past the limit fails as a whole, with no partial count.
        // A read that ends exactly at the limit still succeeds.
        if (offset + buffer.size() > m_failFrom)
            return -1;
        return m_inner.ReadAt(offset, buffer);
    }

private:
    MemoryPackageSource m_inner;
    std::uint64_t m_failFrom;
};

// The bytes are read raw, not through ParseFirmwareHeader, so a layout mistake shared by the
// builder and the parser would still show.
TEST(FirmwarePackage, HeaderFieldsSitAtTheirOffsets) {
    std::vector<BYTE> package = Build(SmallSpec());
    ASSERT_GE(package.size(), 76u);
    // Header numbers are little-endian: the lowest byte comes first.
    auto dword = [&](std::size_t at) {
        return DWORD(package[at] | package[at + 1] << 8 | package[at + 2] << 16 |
                     package[at + 3] << 24);
    };
    EXPECT_EQ(package[0], 'N');
    EXPECT_EQ(package[1], 0);
    // Characters are UTF-16LE, two bytes each, so the eighth starts at 7 x 2 = 14.
    EXPECT_EQ(package[14], '1');  // "NEMAR K1": the eighth character
    EXPECT_EQ(package[16], 0);    // and its terminator
    EXPECT_EQ(package[20], '1');  // version text at 20
    EXPECT_EQ(dword(60), package.size() - 76);
    EXPECT_EQ(dword(68), 0x101u);  // one section, version shown
    EXPECT_EQ(dword(72), 100u);
    // The sum covers the payload, from offset 76 to the end, and leaves out the header that stores
    // it.
    DWORD sum = 0;
    for (std::size_t i = 76; i < package.size(); ++i)
        sum += package[i];
    EXPECT_EQ(dword(64), sum);
}

TEST(FirmwarePackage, OpenCheck) {
    const std::vector<BYTE> good = Build(SmallSpec());
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        DWORD productId;
        FirmwareCheckResult expected;
    };
    // Works on a copy and renews the checksum, so the field changed by the case is what decides
    // the result.
    auto withHeader = [&](auto change) {
        std::vector<BYTE> bytes = good;
        FirmwarePackageHeader header = HeaderOf(bytes);
        change(header);
        RewriteFirmwareHeader(bytes, header, true);
        return bytes;
    };
    // The header stays as it was, so its payload length no longer matches the size.
    auto resized = [&](std::ptrdiff_t delta) {
        std::vector<BYTE> bytes = good;
        bytes.resize(bytes.size() + delta, 0);
        return bytes;
    };
    std::vector<BYTE> only76(good.begin(), good.begin() + 76);
    // Length and size agree here, yet the updater length still says 100 for a payload of one byte.
    // The case is accepted, which shows that the open check leaves the inside of the payload to
    // the full check.
    std::vector<BYTE> header77 = withHeader([](FirmwarePackageHeader& h) { h.payloadLength = 1; });
    header77.resize(77);

    // One package serves both 8705 and 8707, as one model can have several product ids. Id 0 must
    // be refused although it fills unused places in the model table. The name comparison is exact,
    // including case.
    const Case cases[] = {
        {"empty file", {}, 8705, kFirmwareTooShort},
        {"header only, 76 bytes", only76, 8705, kFirmwareTooShort},
        {"77 bytes, payload of one", header77, 8705, kFirmwareAccepted},
        {"accepted on 8705", good, 8705, kFirmwareAccepted},
        {"accepted on 8707", good, 8707, kFirmwareAccepted},
        {"wrong product id", good, 8709, kFirmwareIncorrect},
        {"product id 0", good, 0, kFirmwareIncorrect},
        {"one byte longer", resized(1), 8705, kFirmwareIncorrect},
        {"one byte shorter", resized(-1), 8705, kFirmwareIncorrect},
        {"unknown model",
         withHeader([](FirmwarePackageHeader& h) { SetModelField(h, u"NEMAR K9"); }), 8705,
         kFirmwareIncorrect},
        {"model differs in case",
         withHeader([](FirmwarePackageHeader& h) { SetModelField(h, u"nemar k1"); }), 8705,
         kFirmwareIncorrect},
        {"garbage after the terminator", withHeader([](FirmwarePackageHeader& h) {
             SetModelField(h, std::u16string_view(u"NEMAR K1\0xy", 11));
         }),
         8707, kFirmwareAccepted},
        {"ten characters, no terminator",
         withHeader([](FirmwarePackageHeader& h) { SetModelField(h, u"NEMAR K1XY"); }), 8705,
         kFirmwareIncorrect},
        {"K6 package on the K6",
         withHeader([](FirmwarePackageHeader& h) { SetModelField(h, u"SQ K6"); }), 9475,
         kFirmwareAccepted},
        {"K6 package on a K1",
         withHeader([](FirmwarePackageHeader& h) { SetModelField(h, u"SQ K6"); }), 8705,
         kFirmwareIncorrect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPackageSource source(c.bytes);
        FirmwarePackageHeader header{};
        EXPECT_EQ(CheckFirmwarePackage(source, c.productId, &header), c.expected);
    }
}

TEST(FirmwarePackage, EveryModelFitsItsOwnProductIdsOnly) {
    for (const FirmwareModel& model : kFirmwareModels) {
        SCOPED_TRACE(&model - kFirmwareModels);
        // Comparing addresses shows that the name leads back to this very row; with two models of
        // the same name, the lookup could not return both.
        EXPECT_EQ(FindFirmwareModelByName(model.name), &model);
        for (const FirmwareModel& other : kFirmwareModels) {
            for (DWORD id : other.productIds) {
                if (id != 0) {
                    // True is expected for the model's own ids and false for those of the other
                    // rows, so an id listed under two models would fail here. Zero is skipped
                    // because it marks an unused place in the id list.
                    EXPECT_EQ(FirmwareModelFits(model, id), &other == &model);
                }
            }
        }
    }
    EXPECT_EQ(std::u16string(FindFirmwareModelByProductId(8707)->name), u"NEMAR K1");
    EXPECT_EQ(std::u16string(FindFirmwareModelByProductId(9475)->packageFileName),
              u"LEARNIX_K6_FW.bin");
    EXPECT_EQ(FindFirmwareModelByProductId(1234), nullptr);
}

TEST(FirmwarePackage, SectionWord) {
    struct Case {
        DWORD word;
        bool valid;
        unsigned count;
    };
    // The count is the low byte, also in a word that is not valid: 0x203 gives 3. The valid rows
    // are those whose word, taken as a signed 32-bit number, is below 0x200. So 0x80000002 is
    // negative and passes, while 0x7FFFFF00 is a large positive number and does not. An unsigned
    // comparison would refuse the words with the top bit set.
    const Case cases[] = {
        {0x00000000, true, 0},  {0x00000103, true, 3},   {0x00000203, false, 3},
        {0x00000005, true, 5},  {0x000001FF, true, 255}, {0x00000300, false, 0},
        {0x80000002, true, 2},  {0xFFFFFF07, true, 7},   {0x7FFFFF00, false, 0},
        {0x00010100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(FirmwareSectionWordValid(c.word), c.valid);
        EXPECT_EQ(FirmwareSectionCount(c.word), c.count);
    }
}

// With bytes of 0xFF a signed reading would add -1 for each instead of 255, and the length makes
// the sum carry over from one piece to the next.
TEST(FirmwarePackage, ChecksumTakesBytesUnsignedAcrossPieces) {
    FirmwarePackageSpec spec = SmallSpec();
    spec.updater = Bytes(kFirmwareChecksumPieceBytes + 3, 0xFF);  // past one 1 MiB piece
    std::vector<BYTE> package = Build(spec);
    MemoryPackageSource source(package);
    std::optional<DWORD> sum = SumFirmwarePayload(source, HeaderOf(package).payloadLength);
    ASSERT_TRUE(sum);
    EXPECT_EQ(*sum, HeaderOf(package).checksum);
    // 0xFF counted as 255, wrapping modulo 2^32 is not reached here: 1048579 x 255 plus the rest.
    EXPECT_GT(*sum, DWORD(1048579) * 255 - 1);

    // The limit lies one byte into the second piece, so the first piece is summed before the read
    // fails. The result must then be empty, not the sum reached so far.
    FailingSource failing(package, 76 + kFirmwareChecksumPieceBytes + 1);
    EXPECT_FALSE(SumFirmwarePayload(failing, HeaderOf(package).payloadLength));
    // A payload length past the end of the bytes: the sum cannot be completed.
    EXPECT_FALSE(SumFirmwarePayload(source, HeaderOf(package).payloadLength + 1));
}

// The offset is where the data starts, 8 bytes after the section's head. The default comparison
// lets a whole walk be checked against a list.
struct WalkedSection {
    DWORD type;
    DWORD length;
    std::uint64_t offset;
    bool operator==(const WalkedSection&) const = default;
};

// Lets a failed comparison print the sections in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const WalkedSection& s) {
    return out << "{type " << s.type << ", length " << s.length << ", at " << s.offset << "}";
}

// Returns the sections met before the walk stopped and gives the stopping step through last. A
// record that fails adds no section, so the count tells how far the walker got.
std::vector<WalkedSection> Walk(const std::vector<BYTE>& package,
                                FirmwareSectionWalker::Step* last) {
    MemoryPackageSource source(package);
    FirmwareSectionWalker walker(source, HeaderOf(package));
    std::vector<WalkedSection> walked;
    FirmwareSection section;
    while ((*last = walker.Next(&section)) == FirmwareSectionWalker::Step::kSection)
        walked.push_back({section.type, section.length, section.dataOffset});
    // One more call after the stop must repeat the same step, for an end as well as for a failure.
    EXPECT_EQ(walker.Next(&section), *last) << "a finished walk stays finished";
    return walked;
}

TEST(FirmwareSections, WalkOverEveryType) {
    FirmwarePackageSpec spec = SmallSpec();
    spec.updater = Bytes(10, 1);
    spec.sections = {
        {kSectionDeleteList, Bytes(5, 'x')}, {1, Bytes(3, 0)}, {kSectionBootLoader, Bytes(700, 2)},
        {kSectionKernel, Bytes(65537, 3)},   {4, Bytes(1, 0)}, {5, {}},
        {kSectionEtcZip, Bytes(20, 6)},      {9, Bytes(2, 0)}, {kSectionAppZip, Bytes(30, 7)},
    };
    std::vector<BYTE> package = Build(spec);
    FirmwareSectionWalker::Step last;
    std::vector<WalkedSection> walked = Walk(package, &last);
    // Each offset is the previous one plus that section's length plus 8 for the next head. The
    // first is 76 + 10 + 8 = 94, the next 94 + 5 + 8 = 107. The kernel of 65537 bytes is padded to
    // two pieces of 65536, so type 4 follows at 826 + 131072 + 8 = 131906. An empty section still
    // takes its head.
    const std::vector<WalkedSection> expected = {
        {0, 5, 94},     {1, 3, 107},     {2, 700, 118},  {3, 131072, 826}, {4, 1, 131906},
        {5, 0, 131915}, {6, 20, 131923}, {9, 2, 131951}, {7, 30, 131961},
    };
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(last, FirmwareSectionWalker::Step::kEnd);
    // No end record follows an application zip, so the file stops with the zip's last byte at
    // 131991.
    EXPECT_EQ(package.size(), 131961u + 30) << "the application zip ends the file";
    // Skipped types still come out of the walk, as the list above shows; this function is what
    // tells a caller to pass over them. Type 8, the end record, is not among them.
    for (DWORD type : {1u, 4u, 5u, 9u})
        EXPECT_TRUE(FirmwareSectionIsSkipped(type));
    for (DWORD type : {0u, 2u, 3u, 6u, 7u, 8u})
        EXPECT_FALSE(FirmwareSectionIsSkipped(type));
}

// Data of a section that is counted as done must still be stepped over: here it looks like an
// end record, which a reader that stays behind the head would take for the end of the run.
TEST(FirmwareSections, SkippedSectionDataIsNotReadAsAHead) {
    FirmwarePackageSpec spec = SmallSpec();
    // Read as a head, these bytes say length 0 and type 8. They lie at 184 to 191, and the real
    // next head is at 192.
    const std::vector<BYTE> endRecordLookalike = {0, 0, 0, 0, 8, 0, 0, 0};
    spec.sections = {{1, endRecordLookalike}, {kSectionBootLoader, Bytes(4, 2)}};
    spec.sectionWordFlags = 0;
    std::vector<BYTE> package = Build(spec);
    FirmwarePackageHeader header = HeaderOf(package);
    // With a count in the word the walk could stop on the number of sections; with 0 it has to
    // find the real end record.
    header.sectionWord = 0;  // up to the end record
    RewriteFirmwareHeader(package, header, true);

    FirmwareSectionWalker::Step last;
    std::vector<WalkedSection> walked = Walk(package, &last);
    ASSERT_EQ(walked.size(), 2u);
    EXPECT_EQ(walked[0].type, 1u);
    EXPECT_EQ(walked[1].type, DWORD(kSectionBootLoader));
    EXPECT_EQ(last, FirmwareSectionWalker::Step::kEnd);
}

// The kernel writer reads whole 64 KiB pieces, so the head after a kernel lies behind its
// length taken up to whole pieces, also when the record's length is not (packages packed
// elsewhere than by fwpack, which pads the image itself).
TEST(FirmwareSections, HeadAfterAKernelFollowsItsLastWholePiece) {
    auto built = [](std::size_t kernelBytes) {  // the kernel head at 176, its data at 184
        FirmwarePackageSpec spec = SmallSpec();
        spec.sections = {{kSectionKernel, Bytes(kernelBytes, 3)}, {kSectionEtcZip, Bytes(20, 6)}};
        return Build(spec);
    };
    // The package fwpack makes, with the kernel record's length set to the image's own.
    auto packed = [&](DWORD kernelLength, std::size_t fileSize, DWORD sectionWord) {
        std::vector<BYTE> bytes = built(kernelLength);
        // The first four bytes of a record are its length. The padded data stays in place, so the
        // length alone becomes smaller than the space the kernel takes.
        std::memcpy(bytes.data() + 176, &kernelLength, 4);
        if (fileSize)
            bytes.resize(fileSize);
        FirmwarePackageHeader header = HeaderOf(bytes);
        // Kept in step with the size, so the walker meets a header that agrees with the file and
        // the kernel rule alone is tested.
        header.payloadLength = DWORD(bytes.size() - 76);
        header.sectionWord = sectionWord;
        RewriteFirmwareHeader(bytes, header, true);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> package;
        std::vector<WalkedSection> sections;
        FirmwareSectionWalker::Step last;
    };
    // For 65537 bytes the next head is at 184 + 2 x 65536 = 131256 and its data at 131264; for one
    // byte they are at 65720 and 65728. A file of 194 bytes holds the 10 kernel bytes and nothing
    // more. That is enough when the count ends the run there, but a failure when another head is
    // wanted at 65720.
    const Case cases[] = {
        {"padded by fwpack", built(65537), {{3, 131072, 184}, {6, 20, 131264}},
         FirmwareSectionWalker::Step::kEnd},
        {"65537 bytes in two pieces", packed(65537, 0, 0x100),
         {{3, 65537, 184}, {6, 20, 131264}}, FirmwareSectionWalker::Step::kEnd},
        {"one byte in one piece", packed(1, 0, 0x100), {{3, 1, 184}, {6, 20, 65728}},
         FirmwareSectionWalker::Step::kEnd},
        {"file ends inside the last piece, count ends the run", packed(10, 194, 0x101),
         {{3, 10, 184}}, FirmwareSectionWalker::Step::kEnd},
        {"file ends inside the last piece, a head is wanted", packed(10, 194, 0x100),
         {{3, 10, 184}}, FirmwareSectionWalker::Step::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareSectionWalker::Step last;
        EXPECT_EQ(Walk(c.package, &last), c.sections);
        EXPECT_EQ(last, c.last);
    }
}

TEST(FirmwareSections, CountAndEndRecordEndTheRun) {
    FirmwarePackageSpec spec = SmallSpec();
    spec.sections = {{kSectionDeleteList, Bytes(2, 'a')},
                     {kSectionBootLoader, Bytes(2, 'b')},
                     {kSectionEtcZip, Bytes(2, 'c')}};
    const std::vector<BYTE> built = Build(spec);
    struct Case {
        const char* name;
        DWORD sectionWord;
        std::size_t sections;
    };
    // The low byte of the word is the limit, and 0 means no limit. Whichever comes first, the
    // count or the end record, ends the run, and both report kEnd. With 0x102 the third section is
    // left unread although it is there.
    const Case cases[] = {
        {"count 0 runs to the end record", 0x100, 3},
        {"count 2 stops after two", 0x102, 2},
        {"count 3", 0x103, 3},
        {"count 9 meets the end record first", 0x109, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> package = built;
        FirmwarePackageHeader header = HeaderOf(package);
        header.sectionWord = c.sectionWord;
        RewriteFirmwareHeader(package, header, true);
        FirmwareSectionWalker::Step last;
        EXPECT_EQ(Walk(package, &last).size(), c.sections);
        EXPECT_EQ(last, FirmwareSectionWalker::Step::kEnd);
    }
}

TEST(FirmwareSections, BrokenLayouts) {
    FirmwarePackageSpec spec = SmallSpec();
    spec.sections = {{kSectionDeleteList, Bytes(4, 'a')}, {kSectionBootLoader, Bytes(4, 'b')}};
    const std::vector<BYTE> built = Build(spec);  // updater 100, records at 176 and 188
    // Writes four bytes at an absolute offset and can cut the file afterwards. The section word
    // becomes 0, so the walk goes on until an end record or a failure.
    auto patched = [&](std::size_t at, DWORD value, std::size_t newSize = 0) {
        std::vector<BYTE> bytes = built;
        std::memcpy(bytes.data() + at, &value, 4);
        if (newSize)
            bytes.resize(newSize);
        FirmwarePackageHeader header = HeaderOf(bytes);
        header.payloadLength = DWORD(bytes.size() - 76);
        header.sectionWord = 0;
        RewriteFirmwareHeader(bytes, header, true);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> package;
        std::size_t sections;
        FirmwareSectionWalker::Step last;
    };
    std::vector<BYTE> noSections = built;
    // Leaves the header and the updater, with no byte for a section head, although the section
    // word still counts two. The walker takes this as an end, not as a failure.
    noSections.resize(176);
    {
        FirmwarePackageHeader header = HeaderOf(noSections);
        header.payloadLength = 100;
        RewriteFirmwareHeader(noSections, header, true);
    }
    std::vector<BYTE> updaterPastEnd = built;
    {
        FirmwarePackageHeader header = HeaderOf(updaterPastEnd);
        // The place of the first head now lies far behind the file, which counts as no head at all
        // and ends the walk like the case above.
        header.updaterLength = 0x7FFFFFFF;
        RewriteFirmwareHeader(updaterPastEnd, header, true);
    }
    std::vector<BYTE> partialFirstHead = built;
    // Five of the eight head bytes remain. A head that has begun must be complete, so this fails
    // where a wholly absent first head does not.
    partialFirstHead.resize(176 + 5);
    {
        FirmwarePackageHeader header = HeaderOf(partialFirstHead);
        header.payloadLength = 105;
        RewriteFirmwareHeader(partialFirstHead, header, true);
    }
    // The value 0x61616161 is the "aaaa" already at 184, so that case changes the size alone. A
    // length of 0xFFFFFFF8 added to 184 in 32 bits would wrap to 176, the same head again, so the
    // sum has to be formed in a wider type. The application zip has to be the last data in the
    // file: with bytes behind it, it fails at once. When it does end the file, the walk fails
    // afterwards because word 0 asks for one more head.
    const Case cases[] = {
        {"no first head: an end record", noSections, 0, FirmwareSectionWalker::Step::kEnd},
        {"first head cut short", partialFirstHead, 0, FirmwareSectionWalker::Step::kFailed},
        {"updater runs past the end: no first head", updaterPastEnd, 0,
         FirmwareSectionWalker::Step::kEnd},
        {"second head cut short", patched(184, 0x61616161, 188 + 5), 1,
         FirmwareSectionWalker::Step::kFailed},
        {"record longer than the file", patched(176, 0x10000), 0,
         FirmwareSectionWalker::Step::kFailed},
        {"record length near 2^32", patched(176, 0xFFFFFFF8), 0,
         FirmwareSectionWalker::Step::kFailed},
        {"application zip before other data", patched(180, kSectionAppZip), 0,
         FirmwareSectionWalker::Step::kFailed},
        {"head wanted after the application zip", patched(192, kSectionAppZip, 200), 2,
         FirmwareSectionWalker::Step::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareSectionWalker::Step last;
        EXPECT_EQ(Walk(c.package, &last).size(), c.sections);
        EXPECT_EQ(last, c.last);
    }
}

TEST(FirmwareVerify, FirstFailingStepIsReported) {
    const std::vector<BYTE> good = Build(SmallSpec());
    // The callback gets the parsed header and the bytes; payload edits go to the bytes, because
    // the header is written back over its own part afterwards. The flag renews the checksum, which
    // keeps a later step reachable.
    auto changed = [&](auto change, bool fixChecksum) {
        std::vector<BYTE> bytes = good;
        FirmwarePackageHeader header = HeaderOf(bytes);
        change(header, bytes);
        RewriteFirmwareHeader(bytes, header, fixChecksum);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> package;
        DWORD productId;
        FirmwareVerdict verdict;
    };
    std::vector<BYTE> flipped = good;
    // Moves the byte sum by one while the stored checksum stays, so the two disagree.
    flipped.back() ^= 0x01;
    // The section word, updater length and section cases carry a renewed checksum, so a wrong sum
    // cannot be the cause of their verdict. The case that changes the checksum field has to pass
    // false, or the rewrite would put the right value back.
    const Case cases[] = {
        {"built package", good, 8707, FirmwareVerdict::kTrusted},
        {"other device", good, 8961, FirmwareVerdict::kIncorrect},
        {"too short", std::vector<BYTE>(good.begin(), good.begin() + 50), 8705,
         FirmwareVerdict::kTooShort},
        {"section word 0x203",
         changed([](FirmwarePackageHeader& h, auto&) { h.sectionWord = 0x203; }, true), 8705,
         FirmwareVerdict::kBadSectionWord},
        {"updater longer than the payload",
         changed([](FirmwarePackageHeader& h, auto&) { h.updaterLength = h.payloadLength + 1; },
                 true),
         8705, FirmwareVerdict::kBadUpdaterLength},
        {"payload byte changed", flipped, 8705, FirmwareVerdict::kBadChecksum},
        {"checksum field changed",
         changed([](FirmwarePackageHeader& h, auto&) { h.checksum += 1; }, false), 8705,
         FirmwareVerdict::kBadChecksum},
        {"section head broken",
         changed(
             [](FirmwarePackageHeader&, std::vector<BYTE>& b) {
                 // The low two length bytes become 0xFFFF, 65535 bytes in a file of about two
                 // hundred. The renewed checksum matches these bytes, so the walk is the step that
                 // finds it.
                 b[176] = 0xFF;  // the delete list claims more than the file holds
                 b[177] = 0xFF;
             },
             true),
         8705, FirmwareVerdict::kBadSections},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPackageSource source(c.package);
        EXPECT_EQ(VerifyFirmwarePackage(source, c.productId).verdict, c.verdict);
    }
}

TEST(FirmwareBuilder, RefusesWhatWouldNotPassTheCheck) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(FirmwarePackageSpec&);
    };
    // The version field lies between offsets 20 and 60, so 20 characters would fill it and leave
    // no room for the terminator. Flags of 0x200 would give a word that the section word check
    // refuses. A count of 256 does not fit the low byte, where it would read as 0, the value for
    // no limit.
    const Case cases[] = {
        {"unknown model", [](FirmwarePackageSpec& s) { s.modelName = u"NEMAR K9"; }},
        {"version of 20 characters",
         [](FirmwarePackageSpec& s) { s.versionText = u"12345678901234567890"; }},
        {"application zip not last",
         [](FirmwarePackageSpec& s) {
             s.sections = {{kSectionAppZip, {1}}, {kSectionDeleteList, {}}};
         }},
        {"explicit end record",
         [](FirmwarePackageSpec& s) {
             s.sections.push_back({8, {}});
         }},
        {"section word flags 0x200", [](FirmwarePackageSpec& s) { s.sectionWordFlags = 0x200; }},
        {"256 sections",
         [](FirmwarePackageSpec& s) {
             s.sections.assign(256, {kSectionDeleteList, {}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwarePackageSpec spec = SmallSpec();
        c.change(spec);
        FirmwareBuildResult built = BuildFirmwarePackage(spec);
        EXPECT_NE(built.error, "");
        // A refusal gives a reason and no bytes, so a caller cannot go on to store half a package.
        EXPECT_TRUE(built.bytes.empty());
    }
}

TEST(FirmwareBuilder, EveryModelBuildsATrustedPackage) {
    for (const FirmwareModel& model : kFirmwareModels) {
        FirmwarePackageSpec spec = SmallSpec();
        spec.modelName = model.name;
        // The top bit makes the word negative as a signed number, which the section word check has
        // to accept for each model's package.
        spec.sectionWordFlags = 0x80000000;
        spec.sections = {{kSectionKernel, Bytes(10, 3)}, {kSectionAppZip, Bytes(10, 7)}};
        std::vector<BYTE> package = Build(spec);
        MemoryPackageSource source(package);
        FirmwareVerification v = VerifyFirmwarePackage(source, model.productIds[0]);
        EXPECT_EQ(v.verdict, FirmwareVerdict::kTrusted) << FirmwareVerdictText(v.verdict);
        ASSERT_EQ(v.sections.size(), 2u);
        // The recorded length is the padded one, not the 10 bytes given to the builder.
        EXPECT_EQ(v.sections[0].length, kKernelPieceBytes) << "kernel padded to a whole piece";
    }
}

// The Nth read of the package fails, once or from then on, for N from 1 until no fault fires:
// the full check never trusts a package it could not read whole, and says which step failed.
TEST(FirmwareVerify, ReadFaultsAtEveryStep) {
    FirmwarePackageSpec spec = SmallSpec();
    // A payload longer than one piece makes the checksum take more than one read, so a fault can
    // also fall between pieces.
    spec.updater = Bytes(kFirmwareChecksumPieceBytes + 10, 0x11);  // two checksum pieces
    spec.sections = {{kSectionDeleteList, Bytes(3, 'a')},
                     {kSectionKernel, Bytes(10, 3)},
                     {kSectionAppZip, Bytes(5, 7)}};
    const std::vector<BYTE> package = Build(spec);

    // Fails by the number of the read, not by its offset as FailingSource does, so the header, the
    // checksum and the walk can be hit in turn without knowing where they read.
    class FaultySource : public PackageSource {
    public:
        FaultySource(const std::vector<BYTE>& bytes, int failAt, bool fromThenOn)
            : m_inner(bytes), m_failAt(failAt), m_fromThenOn(fromThenOn) {}
        std::uint64_t Size() override { return m_inner.Size(); }
        std::int64_t ReadAt(std::uint64_t offset, std::span<BYTE> buffer) override {
            // Counted before the test, so reads are numbered from 1 and a failed read counts too.
            ++reads;
            if (reads == m_failAt || (m_fromThenOn && reads > m_failAt))
                return -1;
            return m_inner.ReadAt(offset, buffer);
        }
        int reads = 0;

    private:
        MemoryPackageSource m_inner;
        int m_failAt;
        bool m_fromThenOn;
    };

    // A single fault shows whether a failed read is noticed even when the next ones succeed; the
    // lasting fault shows a source that stays dead.
    for (bool fromThenOn : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "read " << n << (fromThenOn ? " on" : " once"));
            FaultySource source(package, n, fromThenOn);
            FirmwareVerdict verdict = VerifyFirmwarePackage(source, 8705).verdict;
            // Fewer reads than n means the fault never fired. The package must then pass, and the
            // loop ends, having covered the reads of a full check without a fixed number for them.
            if (source.reads < n) {
                EXPECT_EQ(verdict, FirmwareVerdict::kTrusted);
                break;
            }
            // A fault in the open check shows as too short; later ones show as a bad checksum or
            // bad sections. A verdict about the model or the section word would blame the
            // package's content for a failed read.
            EXPECT_TRUE(verdict == FirmwareVerdict::kTooShort ||
                        verdict == FirmwareVerdict::kBadChecksum ||
                        verdict == FirmwareVerdict::kBadSections)
                << FirmwareVerdictText(verdict);
            // Stops the test if the check keeps reading more as n grows, since the loop has no
            // other limit.
            ASSERT_LT(n, 100);
        }
    }
}

}  // namespace
