// The reading sequence around a reader: choice by extension, file size, trimming of the texts,
// the hand-over and release of pictures, and reading from a real file.
#include "support/encoded_media.h"
#include "support/id3_writer.h"
#include "support/read_tags.h"

#include "tags/byte_source.h"
#include "tags/tag_reader_factory.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace tunora::testing;
using tunora::FreeTagPictures;
using tunora::MediaKind;
using tunora::TagInfo;
using tunora::TrimTrailingBlanks;

// Checks the steps around a reader through each way in: bytes in memory, a stdio stream, a file
// handle and a device path. Most tests build an MP3 with TaggedMp3, read it into a TagInfo and
// compare the record. The record owns its pictures, so a test that keeps one itself starts it
// zeroed, may read into it again, and ends with FreeTagPictures. Streams and handles are opened
// and closed by the test, not by the source.
Bytes TaggedMp3(std::u16string_view title) {
    Bytes tag = Id3v2Writer(3).Text("TIT2", Id3Encoding::Utf16Bom, title).Build();
    return Concat({tag, MpegFrames(MpegStream{}, 5)});
}

// The bytes are the same valid MP3 in each case, so only the name can make the result differ.
TEST(TagReaderFactoryTest, TheExtensionChoosesTheReader) {
    struct Case {
        const char16_t* name;
        bool ok;
        MediaKind kind;
        std::u16string title;
    };
    // Case is ignored and only the last extension counts: "song.mp3.bak" is refused although
    // ".mp3" is in its name.
    const Case kCases[] = {
        {u"\\NAND\\Music\\song.Mp3", true, MediaKind::Mpeg, u"T"},
        {u"\\NAND\\Music\\song.MP2", true, MediaKind::Mpeg, u"T"},
        {u"\\NAND\\Music\\song.aac", false, MediaKind::None, u""},
        {u"\\NAND\\Music\\song.mp3.bak", false, MediaKind::None, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf8(c.name));
        Bytes file = TaggedMp3(u"T");
        auto result = ReadTags(c.name, file);
        EXPECT_EQ(result->ok, c.ok);
        EXPECT_EQ(result->info.kind, c.kind);
        EXPECT_EQ(result->Title(), c.title);
        EXPECT_EQ(result->info.fileSize, file.size());  // filled whenever there is an extension
    }
}

// The dot in "My.Music" belongs to the directory and must not be taken for the start of an
// extension. The size stays 0 here, unlike for an unsupported extension, where it is filled in.
TEST(TagReaderFactoryTest, ANameWithoutExtensionLeavesTheRecordUntouched) {
    for (const char16_t* name : {u"\\NAND\\Music\\song", u"\\NAND\\My.Music\\song"}) {
        SCOPED_TRACE(Utf8(name));
        auto result = ReadTags(name, TaggedMp3(u"T"));
        EXPECT_FALSE(result->ok);
        EXPECT_EQ(result->info.fileSize, 0u);
        EXPECT_EQ(result->Title(), u"");
    }
}

// Only spaces at the end go. Leading and inner spaces stay, a tab does not count as a blank, and a
// title of nothing but spaces becomes empty.
TEST(TagReaderFactoryTest, TrailingBlanksAreTrimmed) {
    struct Case {
        std::u16string title;
        std::u16string expected;
    };
    const Case kCases[] = {{u"Song   ", u"Song"},
                           {u"   ", u""},
                           {u" In  side ", u" In  side"},
                           {u"Tab\t", u"Tab\t"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf8(c.title));
        EXPECT_EQ(ReadTags(u"a.mp3", TaggedMp3(c.title))->Title(), c.expected);
    }
}

TEST(TagReaderFactoryTest, TrimLooksAtTheFirst256CharactersOnly) {
    EXPECT_FALSE(TrimTrailingBlanks(nullptr));
    WCHAR text[300];
    // The fill covers the whole array, so the terminator and the "x" must be set after it. The
    // result is "x", 298 spaces and the terminator at index 299, a string longer than the 256
    // characters looked at.
    std::fill(std::begin(text), std::end(text), u' ');
    text[299] = 0;
    text[0] = u'x';
    EXPECT_TRUE(TrimTrailingBlanks(text));
    EXPECT_EQ(std::u16string(text), u"x");
}

TEST(TagReaderFactoryTest, PicturesMoveToTheRecordAndThePreviousOnesAreFreed) {
    const Bytes image = {0xFF, 0xD8, 1, 2, 3};
    Id3v2Writer tag(3);
    // Three different types show that the pictures keep the order of their frames: the last one,
    // at index 2, must be type 5.
    for (BYTE type : {3, 4, 5})
        tag.Frame("APIC", Id3PictureData(false, Id3Encoding::Ansi, "image/jpeg", type, u"", image));
    Bytes file = Concat({tag.Build(), MpegFrames(MpegStream{}, 3)});

    // The record has to start zeroed, because a read first frees the pictures the record already
    // holds.
    TagInfo info{};
    tunora::MemoryByteSource first(file);
    ASSERT_TRUE(tunora::ReadTagInfo(u"a.mp3", first, &info));
    ASSERT_EQ(info.pictureCount, 3u);
    EXPECT_EQ(info.pictures[2].type, 5u);
    // Reading another file into the same record frees these three (the leak checker of the
    // sanitizer build sees it otherwise).
    Bytes plain = TaggedMp3(u"Plain");
    tunora::MemoryByteSource again(plain);
    ASSERT_TRUE(tunora::ReadTagInfo(u"b.mp3", again, &info));
    EXPECT_EQ(info.pictureCount, 0u);
    EXPECT_EQ(info.pictures, nullptr);
    FreeTagPictures(&info);
}

TEST(TagReaderFactoryTest, ReadsAnOpenFileThroughItsStream) {
    Bytes file = TaggedMp3(u"From disk");
    std::string path = WriteTempFile(file, "disk.mp3");
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    tunora::StdioByteSource source(stream);
    TagInfo info{};
    EXPECT_TRUE(tunora::ReadTagInfo(u"disk.mp3", source, &info));
    // The stream is closed before the record is checked, so the texts must not depend on it.
    std::fclose(stream);
    EXPECT_EQ(std::u16string(info.title), u"From disk");
    EXPECT_EQ(info.fileSize, file.size());
    EXPECT_EQ(info.bitRateBps, 128000u);
    FreeTagPictures(&info);
}

TEST(TagReaderFactoryTest, AStreamReadsWhatMemoryReadsAcrossItsBlocks) {
    // Reads that start in one cached block and end in the next, a picture larger than a block,
    // and tags at both ends of a file of several blocks.
    Bytes picture(100 * 1024 + 7);
    // The i / 251 term keeps the pattern from repeating every 256 bytes. A byte 32768 further on
    // differs by 130 or 131, so data taken from the wrong block does not compare equal.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<BYTE>(i * 7 + i / 251);
    // The TXXX frame holds padding + 1 bytes and pushes the title and picture frames to different
    // offsets, so that they meet the block borders in different places. The extra byte keeps the
    // frame from being empty when padding is 0.
    for (size_t padding : {0, 32 * 1024 - 40, 64 * 1024 - 3}) {
        SCOPED_TRACE(padding);
        Bytes tag = Id3v2Writer(3)
                        .Padding(0)
                        .Frame("TXXX", Bytes(padding + 1, 1))
                        .Text("TIT2", Id3Encoding::Utf16Bom, u"Across")
                        .Frame("APIC", Id3PictureData(false, Id3Encoding::Ansi, "image/jpeg", 3,
                                                      u"", picture))
                        .Build();
        // The title is only in the tag at the start and the album only in the one at the end, so
        // the two expectations below need both to be read.
        Bytes file = Concat({tag, MpegFrames(MpegStream{}, 300), Id3v1Tag("", "", "Alb", 8)});
        std::string path = WriteTempFile(file, "blocks.mp3");
        FILE* stream = std::fopen(path.c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        tunora::StdioByteSource source(stream);
        TagInfo info{};
        EXPECT_TRUE(tunora::ReadTagInfo(u"blocks.mp3", source, &info));
        std::fclose(stream);
        // The same bytes read from memory give the reference for the audio start and the duration;
        // texts and picture are compared with what was written.
        auto expected = ReadTags(u"blocks.mp3", file);
        EXPECT_EQ(std::u16string(info.title), u"Across");
        EXPECT_EQ(std::u16string(info.album), u"Alb");
        EXPECT_EQ(info.audioStart, expected->info.audioStart);
        EXPECT_EQ(info.durationSec, expected->info.durationSec);
        // This must stop the test on failure, since the next line dereferences the first picture.
        ASSERT_EQ(info.pictureCount, 1u);
        EXPECT_EQ(Bytes(info.pictures[0].data, info.pictures[0].data + info.pictures[0].size),
                  picture);
        FreeTagPictures(&info);
    }
}

// On a device whose ANSI code page is 949 (Korean), opened by its device path.
class CreateTagReaderTest : public nemar::testing::DeviceTest {
public:
    CreateTagReaderTest() : DeviceTest(Options{"K1", "ko"}) {}

protected:
    // Writes the bytes to the host file behind a device path. The parent directories are created
    // first because an ofstream does not make them, and the stream is closed on return, so the
    // file is complete before a test opens it.
    void Place(const char* devicePath, const Bytes& bytes) {
        std::filesystem::path host = HostPath(devicePath);
        std::filesystem::create_directories(host.parent_path());
        std::ofstream out(host, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(CreateTagReaderTest, ReadsADevicePathWithAnsiTextInTheDeviceCodePage) {
    // "노래" in code page 949, as Korean taggers write ID3v1 and ID3v2 encoding 0.
    Bytes tag = Id3v2Writer(3).Frame("TALB", Bytes{0, 0xB3, 0xEB, 0xB7, 0xA1}).Build();
    // The album comes from the ID3v2 frame, whose leading 0 is the encoding byte, and the title
    // from the ID3v1 tag. Both text paths must therefore convert B3 EB to U+B178 and B7 A1 to
    // U+B798.
    Bytes file = Concat({tag, MpegFrames(MpegStream{}, 5),
                         Id3v1Tag("\xB3\xEB\xB7\xA1", "", "", 255)});
    Place("\\NAND\\Music\\Song.MP3", file);
    TagInfo info{};
    // The path differs in case from the one placed above, and both the lookup and the choice of
    // reader must accept that.
    ASSERT_TRUE(tunora::CreateTagReader(u"\\NAND\\music\\song.mp3", &info));
    EXPECT_EQ(std::u16string(info.title), u"\uB178\uB798");
    EXPECT_EQ(std::u16string(info.album), u"\uB178\uB798");
    EXPECT_EQ(info.fileSize, file.size());
    EXPECT_EQ(info.kind, MediaKind::Mpeg);
    FreeTagPictures(&info);
}

// Both calls use the same record, and it is checked after the second, so neither may have written
// the size or the kind.
TEST_F(CreateTagReaderTest, AFileThatCannotBeOpenedLeavesTheRecordAsItWas) {
    TagInfo info{};
    EXPECT_FALSE(tunora::CreateTagReader(u"\\NAND\\Music\\missing.mp3", &info));
    EXPECT_FALSE(tunora::CreateTagReader(u"\\NAND\\Music", &info));
    EXPECT_EQ(info.fileSize, 0u);
    EXPECT_EQ(info.kind, MediaKind::None);
}

TEST_F(CreateTagReaderTest, AFileHandleIsASourceToo) {
    Bytes file = Concat({Id3v2Writer(3).Text("TIT2", Id3Encoding::Utf8, u"Handle").Build(),
                         MpegFrames(MpegStream{}, 5)});
    Place("\\NAND\\Music\\handle.mp3", file);
    HANDLE handle = CreateFileW(u"\\NAND\\Music\\handle.mp3", GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    tunora::FileHandleByteSource source(handle);
    EXPECT_EQ(source.Size(), file.size());
    TagInfo info{};
    EXPECT_TRUE(tunora::ReadTagInfo(u"handle.mp3", source, &info));
    EXPECT_EQ(std::u16string(info.title), u"Handle");
    // A position one past the size must be refused rather than accepted and left to fail at the
    // next read.
    EXPECT_FALSE(source.Seek(file.size() + 1));
    CloseHandle(handle);
}

}  // namespace
