// The play-queue file: its line parser, a write read back into list 2, an ANSI file without a
// mark, the missing and empty files, boundary 3 rebuilding list 0, and a write that cannot
// finish leaving the old file whole.
#include "player/play_queue_file.h"

#include "fake_list_provider.h"
#include "silent_settings_screen.h"
#include "player/audio_settings.h"

#include "device/registry_helpers.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tunora {
namespace {

using nemar::testing::TempDeviceRoot;
using testing::FakeListProvider;

// The queue's device path. Bytes and WriteBytes reach the same file from the host side through
// root.HostPath, so the three spellings of the path have to change together.
const WCHAR kFile[] = u"\\NAND\\AUDIO_DPL.dat";


// Gives each test its own device root, an empty fake list provider and settings that draw on a
// silent screen. A test fills lists or writes raw bytes, calls LoadWithBoundary where the reader
// needs settings, then looks at the returned number, the lists or the file.
class PlayQueueFileTest : public ::testing::Test {
protected:
    // The folder has to be there before WriteBytes runs: an ofstream creates no folders, and its
    // failure would go unnoticed because the stream is not checked.
    void SetUp() override { CreateDirectoryW(u"\\NAND", nullptr); }

    // Binary mode keeps line ends as they are stored. A missing file gives an empty string too, so
    // this cannot tell missing from empty.
    std::string Bytes() const {
        std::ifstream in(root.HostPath("\\NAND\\AUDIO_DPL.dat"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces the whole file. The temporary stream is destroyed at the end of the statement,
    // which flushes and closes the file before the reader opens it.
    void WriteBytes(const std::string& bytes) {
        std::ofstream(root.HostPath("\\NAND\\AUDIO_DPL.dat"), std::ios::binary) << bytes;
    }
    // Puts the low byte first whatever the host's byte order, so u"f" becomes 66 00. It adds no
    // mark; callers put FF FE in front themselves.
    static std::string Utf16Le(std::u16string_view text) {
        std::string bytes;
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    }
    // Both values are stored before Load, and shuffle is written even when it is 0, so settings
    // never keep a value from an earlier call.
    void LoadWithBoundary(DWORD boundary, DWORD shuffle = 0) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Boundary", boundary);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Shuffle", shuffle);
        settings.Load();
    }

    // Members are built in this order and destroyed in reverse: the root outlives the rest, and
    // screen exists before settings takes its address.
    TempDeviceRoot root{"tunora-dpl"};
    testing::SilentSettingsScreen screen;
    AudioSettings settings{&screen};
    FakeListProvider lists;
};

TEST(ParseDplLine, TakesTwoNonEmptyFields) {
    struct Case {
        const char16_t* line;
        BOOL ok;
        const char16_t* folder;
        const char16_t* path;
    };
    // The second bar and a trailing return are optional, and text after the second bar is dropped.
    // A line fails when either field is empty or there is no bar at all.
    const Case kCases[] = {
        {u"\\NAND\\M\\|\\NAND\\M\\a.mp3|", TRUE, u"\\NAND\\M\\", u"\\NAND\\M\\a.mp3"},
        {u"f|p|\r", TRUE, u"f", u"p"},
        {u"f|p", TRUE, u"f", u"p"},
        {u"f|p|extra|", TRUE, u"f", u"p"},
        {u"|p|", FALSE, u"", u""},
        {u"f||", FALSE, u"", u""},
        {u"f|", FALSE, u"", u""},
        {u"fp", FALSE, u"", u""},
        {u"", FALSE, u"", u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.line));
        std::u16string folder;
        std::u16string path;
        EXPECT_EQ(ParseDplLine(c.line, &folder, &path), c.ok);
        // The outputs are compared only on success; what a refused line leaves in them is not
        // fixed here.
        if (c.ok) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(path, c.path);
        }
    }
}

TEST(DplFolderField, AlwaysGivesAFieldTheReaderTakes) {
    struct Case {
        const char16_t* name;
        const char16_t* path;
        const char16_t* field;
    };
    // The field is the path up to where the name occurs: "M" gives \NAND\. When that would be
    // empty (an empty name, or \NAND at the very start) or the name is absent ("Song"), the file's
    // own folder is expected.
    const Case kCases[] = {
        {u"a.mp3", u"\\NAND\\M\\a.mp3", u"\\NAND\\M\\"},
        {u"", u"\\NAND\\M\\a.mp3", u"\\NAND\\M\\"},
        {u"\\NAND", u"\\NAND\\M\\a.mp3", u"\\NAND\\M\\"},
        {u"Song", u"\\NAND\\M\\a.mp3", u"\\NAND\\M\\"},
        {u"M", u"\\NAND\\M\\a.mp3", u"\\NAND\\"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.name));
        NMListItem item{};
        // u16string::copy writes no terminator. The zeroed item and the limit of 259 leave one in
        // place.
        std::u16string(c.name).copy(item.name, 259);
        std::u16string(c.path).copy(item.path, 259);
        EXPECT_EQ(DplFolderField(item), c.field);
    }
}

TEST_F(PlayQueueFileTest, WrittenListReadsBackInOrder) {
    lists.Fill(2, {u"\\NAND\\M\\b.mp3", u"\\SD Card\\x\\a.ogg", u"\\NAND\\M\\c.flac"});
    ASSERT_TRUE(WriteDynamicPlaylist(&lists, kFile));
    EXPECT_EQ(Bytes(), "\xFF\xFE" + Utf16Le(u"\\NAND\\M\\|\\NAND\\M\\b.mp3|\n"
                                            u"\\SD Card\\x\\|\\SD Card\\x\\a.ogg|\n"
                                            u"\\NAND\\M\\|\\NAND\\M\\c.flac|\n"));

    // The paths are saved before list 2 is overwritten with a stale entry, so the later comparison
    // fails if reading appends to the list or leaves it alone.
    const auto written = lists.Paths(2);
    lists.Fill(2, {u"\\stale.mp3"});
    LoadWithBoundary(1);
    EXPECT_EQ(ReadDynamicPlaylist(&lists, settings, kFile), 1);
    EXPECT_EQ(lists.Paths(2), written);
    EXPECT_TRUE(lists.Paths(0).empty());
}

TEST_F(PlayQueueFileTest, AnsiFileWithoutMarkAndCrLfLinesRead) {
    // Line two has no bar and line three an empty folder field. Both are passed over without
    // ending the read, so c.mp3 still arrives.
    WriteBytes("\\NAND\\|\\NAND\\a.mp3|\r\nbad line\r\n|\\NAND\\b.mp3|\r\n\\NAND\\|\\NAND\\c.mp3|\r\n");
    LoadWithBoundary(1);
    EXPECT_EQ(ReadDynamicPlaylist(&lists, settings, kFile), 1);
    EXPECT_EQ(lists.Paths(2), (std::vector<std::u16string>{u"\\NAND\\a.mp3", u"\\NAND\\c.mp3"}));
}

TEST_F(PlayQueueFileTest, MissingAndEmptyFiles) {
    LoadWithBoundary(3);
    lists.Fill(0, {u"\\NAND\\kept.mp3"});
    EXPECT_EQ(ReadDynamicPlaylist(&lists, settings, kFile), 1);  // missing: list 0 as it was
    EXPECT_EQ(lists.Paths(0).size(), 1u);

    // A file that exists but yields no item returns 0, unlike the missing one, and list 0 keeps
    // its single entry.
    WriteBytes("");
    EXPECT_EQ(ReadDynamicPlaylist(&lists, settings, kFile), 0);
    WriteBytes("\xFF\xFE" + Utf16Le(u"no fields\n"));
    EXPECT_EQ(ReadDynamicPlaylist(&lists, settings, kFile), 0);  // boundary 3, list 2 empty
    EXPECT_EQ(lists.Paths(0).size(), 1u);
}

TEST_F(PlayQueueFileTest, BoundaryThreeMakesListZeroThePlayListShuffled) {
    WriteBytes("\xFF\xFE" + Utf16Le(u"\\N\\|\\N\\a.mp3|\n\\N\\|\\N\\b.mp3|\n"));
    LoadWithBoundary(3, 1);
    // List 0 starts empty, so its two entries come from this read. Their swapped order and the
    // count of 1 show that it was shuffled once.
    EXPECT_EQ(ReadDynamicPlaylist(&lists, settings, kFile), 1);
    EXPECT_EQ(lists.Paths(0), (std::vector<std::u16string>{u"\\N\\b.mp3", u"\\N\\a.mp3"}));
    EXPECT_EQ(lists.shuffles, 1);
}

TEST_F(PlayQueueFileTest, WriteThatCannotFinishKeepsTheOldFile) {
    lists.Fill(2, {u"\\NAND\\M\\old.mp3"});
    ASSERT_TRUE(WriteDynamicPlaylist(&lists, kFile));
    const std::string old = Bytes();
    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_TRUE(CreateDirectoryW(u"\\NAND\\AUDIO_DPL.dat.new", nullptr));
    lists.Fill(2, {u"\\NAND\\M\\new.mp3"});
    // The return value alone would not do: a write that emptied the target before failing would
    // also return FALSE, hence the comparison of the bytes.
    EXPECT_FALSE(WriteDynamicPlaylist(&lists, kFile));
    EXPECT_EQ(Bytes(), old);
}

}  // namespace
}  // namespace tunora
