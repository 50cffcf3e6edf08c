// One block read from a file of hand-made blocks: both header forms, stored and LZMA data,
// the stream without a stated size, and the sizes no valid block has.
#include "engine_test_support.h"

#include "engine/dic_database.h"
#include "engine/dic_lzma.h"
#include "test_fixtures/lzma_packer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace dictest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a file with one block: 7 filler bytes, three little-endian numbers of the given width,
// then the data. Width 4 makes a 12-byte header with data at offset 19, and width 2 a 6-byte
// header with data at 13. The sizes are written as given and not compared with the data, which
// lets the tests below state false ones.
Bytes BlockFile(std::uint32_t width, std::uint32_t packed, std::uint32_t unpacked,
                std::uint32_t records, const Bytes& data) {
    Bytes file(7, 0xEE);  // the block starts at offset 7
    for (std::uint32_t value : {packed, unpacked, records})
        for (std::uint32_t i = 0; i < width; ++i)
            file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

class DicBlockReaderTest : public EngineTest {
protected:
    // Opens the file through the engine's own callbacks, reads the block at offset 7, where
    // BlockFile puts it, and closes the file whether or not the read succeeded. Adding the file
    // replaces the one from the case before. The digit is the width in bytes of the header's
    // numbers.
    Bytes Read(const Bytes& file, std::uint32_t method, std::uint32_t digit, DicStatus* status,
               std::uint32_t* records = nullptr) {
        m_host.AddFile(u"blocks", file);
        DicFileRec rec{};
        EXPECT_TRUE(m_engine->host.open(u"blocks", &rec, 0, 0));
        Bytes bytes = ReadBlockBytes(m_engine, &rec, 7, method, digit, status, records);
        m_engine->host.close(&rec);
        return bytes;
    }
};

TEST_F(DicBlockReaderTest, StoredAndPackedBlocks) {
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'h', 'e', 'l', 'l', 'o'};
    const Bytes packed = LzmaPack(text);
    LzmaOptions marker;
    // With the end marker the stream's size field is all 0xFF, so the unpacked size has to come
    // from the block header.
    marker.sizeNotGiven = true;
    const Bytes packedWithMarker = LzmaPack(text, marker);
    const auto size = static_cast<std::uint32_t>(text.size());
    struct Case {
        const char* what;
        Bytes file;
        std::uint32_t method;
        std::uint32_t digit;
    };
    const Case kCases[] = {
        {"stored, 12-byte header", BlockFile(4, size, size, 3, text), 0, 4},
        {"stored, 6-byte header", BlockFile(2, size, size, 3, text), 0, 2},
        {"stored with slack after the data", BlockFile(4, size + 2, size, 3, text), 0, 4},
        {"LZMA", BlockFile(4, static_cast<std::uint32_t>(packed.size()), size, 3, packed), 1, 4},
        {"LZMA, size not given",
         BlockFile(2, static_cast<std::uint32_t>(packedWithMarker.size()), size, 3,
                   packedWithMarker),
         1, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.file;
        // The header of this case states 13 packed bytes for 11 bytes of text, so the two extra
        // bytes must really be in the file. The reader has to return the 11 alone.
        if (std::string(c.what) == "stored with slack after the data")
            file.insert(file.end(), {0, 0});
        DicStatus status = kDicOk;
        std::uint32_t records = 0;
        EXPECT_EQ(Read(file, c.method, c.digit, &status, &records), text);
        EXPECT_EQ(status, kDicOk);
        EXPECT_EQ(records, 3u);
    }
    DicStatus status = kDicOk;
    // A stored block whose three numbers are all zero is valid and gives no bytes. An LZMA block
    // without data is an error, as the next test shows.
    EXPECT_EQ(Read(BlockFile(4, 0, 0, 0, {}), 0, 4, &status), Bytes{});
    EXPECT_EQ(status, kDicOk);  // two zero bytes and nothing else
}

TEST_F(DicBlockReaderTest, SizesNoValidBlockHas) {
    const Bytes text(100, 'q');
    const Bytes packed = LzmaPack(text);
    const auto packedSize = static_cast<std::uint32_t>(packed.size());
    Bytes declaredLarger = packed;
    // Byte 5 is the lowest byte of the size field that follows the 5 property bytes, so the stated
    // size goes from 100 to 101.
    declaredLarger[5] = 101;  // the stream states more than the block header
    Bytes badProperties = packed;
    // The first property byte packs three small numbers and must be below 9 * 5 * 5 = 225, so 255
    // cannot be valid.
    badProperties[0] = 0xFF;
    struct Case {
        const char* what;
        Bytes file;
        std::uint32_t method;
        DicStatus expected;
    };
    // The expected status tells which check stopped the read. A file that ends too early gives
    // kDicErrRead: 9 bytes leave only 2 of the 12 header bytes after offset 7. Packed data too
    // small for the 13-byte LZMA header gives kDicErrLzmaArgument, and a stream that disagrees
    // with the block header gives kDicErrUnexpected.
    const Case kCases[] = {
        {"stored data shorter than the block", BlockFile(4, 10, 100, 1, Bytes(10, 'a')), 0,
         kDicErrUnpack},
        {"unknown method", BlockFile(4, 100, 100, 1, text), 2, kDicErrUnpack},
        {"unpacked size past the limit", BlockFile(4, 100, kDicMaxBlockBytes + 1, 1, text), 1,
         kDicErrUnpack},
        {"packed data past the end of the file", BlockFile(4, 0x7FFFFFFF, 100, 1, text), 1,
         kDicErrRead},
        {"header cut by the end of the file", Bytes(9, 0), 0, kDicErrRead},
        {"LZMA data without its 13-byte header", BlockFile(4, 12, 100, 1, Bytes(12, 0)), 1,
         kDicErrLzmaArgument},
        {"LZMA data of no bytes", BlockFile(4, 0, 100, 1, {}), 1, kDicErrLzmaArgument},
        {"stream states more than the block", BlockFile(4, packedSize, 100, 1, declaredLarger), 1,
         kDicErrUnexpected},
        {"stream holds less than the block", BlockFile(4, packedSize, 120, 1, packed), 1,
         kDicErrUnexpected},
        {"stream cut short",
         BlockFile(4, packedSize - 5, 100, 1, Bytes(packed.begin(), packed.end() - 5)), 1,
         kDicErrUnexpected},
        {"impossible LZMA properties", BlockFile(4, packedSize, 100, 1, badProperties), 1,
         kDicErrUnexpected},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DicStatus status = kDicOk;
        Read(c.file, c.method, 4, &status);
        EXPECT_EQ(status, c.expected);
        // The count of live blocks must be the same after each failure, so a buffer kept by an
        // error path shows at once.
        EXPECT_EQ(m_host.LiveAllocations(), 5u);
    }
}

TEST_F(DicBlockReaderTest, HostFailures) {
    const Bytes text(50, 'z');
    // Stored data, so the read involves no decoder and the calls listed below are the reader's
    // own.
    const Bytes file = BlockFile(4, 50, 50, 1, text);
    struct Case {
        MemoryHost::Call call;
        std::uint64_t nth;
        DicStatus expected;
    };
    // The reader asks the file size (two seeks), seeks to the block, reads its header and
    // data, and allocates two buffers.
    const Case kCases[] = {
        {MemoryHost::Call::Seek, 1, kDicErrSeek},
        {MemoryHost::Call::Seek, 3, kDicErrSeek},
        {MemoryHost::Call::Read, 1, kDicErrRead},
        {MemoryHost::Call::Read, 2, kDicErrRead},
        {MemoryHost::Call::Alloc, 1, kDicErrNoMemory},
        {MemoryHost::Call::Alloc, 2, kDicErrNoMemory},
    };
    for (const Case& c : kCases) {
        // Prints the kind by its number in MemoryHost::Call, so "3 #1" is the first seek.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.call)) + " #" + std::to_string(c.nth));
        m_host.AddFile(u"blocks", file);
        DicFileRec rec{};
        ASSERT_TRUE(m_engine->host.open(u"blocks", &rec, 0, 0));
        // Planned after the open, since the count starts here: call 1 is the reader's first of
        // that kind.
        m_host.FailNth(c.call, c.nth);
        DicStatus status = kDicOk;
        ReadBlockBytes(m_engine, &rec, 7, 0, 4, &status);
        EXPECT_EQ(status, c.expected);
        // Drops a fault that did not fire, which would otherwise hit a later case.
        m_host.ClearFaults();
        m_engine->host.close(&rec);
        EXPECT_EQ(m_host.LiveAllocations(), 5u);
    }
}

// A stream unpacked from a buffer of exactly its bytes (so a read past them is caught), and
// from one with the decoder's zeroed slack after them.
struct Unpacked {
    DicStatus status;
    Bytes bytes;
};

// A heap array of exactly the packed size lets a memory checker see a read one byte past the end;
// a vector could have spare capacity there.
Unpacked UnpackExact(DicEngine* engine, const Bytes& packed, std::uint32_t unpackedSize) {
    auto exact = std::make_unique<std::uint8_t[]>(packed.size());
    std::copy(packed.begin(), packed.end(), exact.get());
    Bytes out(unpackedSize);
    const DicStatus status =
        DicUnpack(engine, kDicPackLzma, exact.get(), static_cast<std::uint32_t>(packed.size()), 0,
                  out.data(), unpackedSize);
    // Output of a failed run is dropped, because how much was written before the failure is not
    // part of the result being compared.
    return {status, status == kDicOk ? out : Bytes{}};
}

Unpacked UnpackWithSlack(DicEngine* engine, const Bytes& packed, std::uint32_t unpackedSize) {
    Bytes padded = packed;
    padded.resize(packed.size() + kDicLzmaSlackBytes, 0);
    Bytes out(unpackedSize);
    // The packed size stays the true one and the zeros are announced separately, so the decoder
    // may read into them but must not take them for data.
    const DicStatus status =
        DicUnpack(engine, kDicPackLzma, padded.data(), static_cast<std::uint32_t>(packed.size()),
                  kDicLzmaSlackBytes, out.data(), unpackedSize);
    return {status, status == kDicOk ? out : Bytes{}};
}

// The slack after the packed bytes changes no result. Both stream forms, whole, cut short by
// up to 30 bytes, and with each of their last 40 bytes (and a few earlier ones) changed: the
// cases around the end are where the decoder reads ahead into the slack.
TEST_F(DicBlockReaderTest, SlackAfterThePackedBytesChangesNoResult) {
    Bytes text;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 700; ++i) {
        // A fixed generator gives the same text on each run. The modulus 14 covers the 14
        // characters and not the terminator; the first step gives 54236, which is 0 modulo 14, so
        // the text starts with 'e'.
        seed = seed * 1103515245 + 12345;
        text.push_back(static_cast<std::uint8_t>("etaoin shrdlu\n"[(seed >> 16) % 14]));
    }
    const auto size = static_cast<std::uint32_t>(text.size());
    LzmaOptions marker;
    marker.sizeNotGiven = true;
    struct Stream {
        const char* form;
        Bytes packed;
    };
    const Stream kStreams[] = {{"size given", LzmaPack(text)},
                               {"end marker", LzmaPack(text, marker)}};
    int successes = 0;
    int failures = 0;
    for (const Stream& stream : kStreams) {
        // Each stream gives 75 variants: the whole one, 30 cut, 40 changed near the end and 4
        // changed earlier.
        std::vector<std::pair<std::string, Bytes>> variants = {{"whole", stream.packed}};
        for (std::size_t cut = 1; cut <= 30; ++cut)
            variants.push_back({"cut by " + std::to_string(cut),
                                Bytes(stream.packed.begin(), stream.packed.end() - cut)});
        for (std::size_t back = 1; back <= 40; ++back) {
            Bytes changed = stream.packed;
            // XOR with a nonzero value is sure to change the byte; back = 1 is the last one.
            changed[changed.size() - back] ^= 0x5A;
            variants.push_back({"byte " + std::to_string(back) + " from the end", changed});
        }
        // Offset 13 is the first byte after the header, which is zero in a valid LZMA stream. The
        // other offsets fall inside the compressed data, so the packed text must be longer than
        // 150 bytes.
        for (std::size_t at : {13u, 20u, 60u, 150u}) {
            Bytes changed = stream.packed;
            changed[at] ^= 0x5A;
            variants.push_back({"byte " + std::to_string(at), changed});
        }
        for (const auto& [what, packed] : variants) {
            SCOPED_TRACE(std::string(stream.form) + ", " + what);
            const Unpacked plain = UnpackExact(m_engine, packed, size);
            const Unpacked slack = UnpackWithSlack(m_engine, packed, size);
            // The two runs must agree on the kind of failure too, not just on whether they failed.
            EXPECT_EQ(slack.status, plain.status);
            EXPECT_EQ(slack.bytes, plain.bytes);
            (plain.status == kDicOk ? successes : failures)++;
        }
    }
    // Both outcomes are among the cases, so the comparison is not between two failures only.
    EXPECT_GE(successes, 2);
    EXPECT_GE(failures, 30);
    // Agreement alone would also hold if both runs gave the same wrong bytes, so the whole stream
    // is compared with the text itself.
    EXPECT_EQ(UnpackExact(m_engine, kStreams[0].packed, size).bytes, text);
}

}  // namespace
}  // namespace dictest
