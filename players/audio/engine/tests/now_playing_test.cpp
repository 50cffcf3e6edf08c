// The now-playing object over a fake graph in a device root: which picture it loads for a
// file, the slide show over embedded pictures, the refusals of Open, and the backlight power
// mode with the bytes BKL1: receives.
#include "now_playing.h"

#include "fake_graph.h"
#include "picture_file.h"
#include "power_mode.h"

#include "support/byte_builder.h"
#include "support/id3_writer.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace tunora::testing;
using tunora::MediaKind;
using tunora::NowPlaying;
using tunora::NowPlayingParts;

// Records what it was asked to load; refuses memory pictures whose first byte is 0xBD.
class FakeArt final : public tunora::AlbumArtImage {
public:
    // Every file load succeeds, so which path was asked for is all that a test can learn from it.
    bool LoadFromFile(const WCHAR* path) override {
        loads.push_back(std::u16string(u"file ") + path);
        return true;
    }
    bool LoadFromMemory(const void* data, UINT size) override {
        // An empty picture counts as first byte 0, and its data is not read.
        BYTE first = size ? *static_cast<const BYTE*>(data) : 0;
        // The byte is written as the character that far after '0': 5 gives "memory 5". The entry
        // is made before the result is decided, so refused pictures are listed as well.
        loads.push_back(u"memory " + std::u16string(1, char16_t(u'0' + first)));
        return first != 0xBD;
    }
    void Release() override {}
    std::vector<std::u16string> loads;
};

// m_parts holds pointers to m_factory and m_art. The tests make their NowPlaying as a local
// object, so it is gone before the fixture's members are.
class NowPlayingTest : public ::testing::Test {
protected:
    NowPlayingTest() {
        std::filesystem::create_directories(m_root.HostPath("\\NAND\\Media\\Folder"));
        m_parts.factory = &m_factory;
        m_parts.art = &m_art;
    }

    // The default of 16 zero bytes is for files where only the name counts. The name may lead into
    // a subfolder, with the device's backslash.
    void Write(const std::string& name, const Bytes& bytes = Bytes(16, 0)) {
        std::ofstream file(m_root.HostPath("\\NAND\\Media\\" + name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // An MP3 with one APIC frame per first byte.
    static Bytes Mp3WithPictures(std::initializer_list<BYTE> firstBytes) {
        Id3v2Writer tag(3);
        tag.Text("TIT2", Id3Encoding::Ansi, u"Song");
        for (BYTE first : firstBytes) {
            // The whole picture is filled with one byte value, so FakeArt can tell the pictures
            // apart by their first byte.
            Bytes image(32, first);
            tag.Frame("APIC",
                      Id3PictureData(false, Id3Encoding::Ansi, "image/jpeg", 3, u"", image));
        }
        // The tag stands before the audio frames, as ID3v2 tags do.
        return Concat({tag.Build(), MpegFrames(MpegStream{}, 4)});
    }

    nemar::testing::TempDeviceRoot m_root;
    tunora_testing::FakeGraphFactory m_factory;
    FakeArt m_art;
    NowPlayingParts m_parts;
};

// The song's own name comes first, then "cover", then other pictures; among these the type decides
// before the name, so z.JPG wins over b.GIF.
TEST_F(NowPlayingTest, PictureFileOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> pictures;
        const WCHAR* expected;
    };
    const Case cases[] = {
        {"same name before cover", {"song.JPG", "cover.JPG"}, u"song.JPG"},
        {"GIF before BMP", {"song.BMP", "song.GIF"}, u"song.GIF"},
        {"cover before others", {"a.JPG", "cover.JPG"}, u"cover.JPG"},
        {"any JPG before any GIF", {"b.GIF", "z.JPG"}, u"z.JPG"},
        {"a BMP at last", {"x.BMP", "notes.txt"}, u"x.BMP"},
        {"nothing", {"notes.txt"}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pictures left from the row before could win over those of this row, so the folder is
        // made anew.
        std::filesystem::remove_all(m_root.HostPath("\\NAND\\Media\\Folder"));
        std::filesystem::create_directories(m_root.HostPath("\\NAND\\Media\\Folder"));
        for (const std::string& picture : c.pictures)
            Write("Folder\\" + picture);
        std::u16string expected =
            *c.expected ? std::u16string(u"\\NAND\\Media\\Folder\\") + c.expected : u"";
        // song.mp3 is never written to the folder: the search works from the path alone.
        EXPECT_EQ(tunora::FindPictureFile(u"\\NAND\\Media\\Folder\\song.mp3"), expected);
    }
}

// cover.JPG lies beside all three files, but only the one without an embedded picture loads it. If
// the embedded picture is refused, the folder is not tried instead and no picture is shown.
TEST_F(NowPlayingTest, OpenTakesTheEmbeddedPictureBeforeTheFolder) {
    Write("cover.JPG");
    Write("plain.mp3", MpegFrames(MpegStream{}, 4));
    Write("tagged.mp3", Mp3WithPictures({5}));
    Write("broken.mp3", Mp3WithPictures({0xBD}));
    struct Case {
        const WCHAR* path;
        std::u16string load;
        bool shown;
    };
    const Case cases[] = {
        {u"\\NAND\\Media\\plain.mp3", u"file \\NAND\\Media\\cover.JPG", true},
        {u"\\NAND\\Media\\tagged.mp3", u"memory 5", true},
        {u"\\NAND\\Media\\broken.mp3", u"memory " + std::u16string(1, char16_t(u'0' + 0xBD)),
         false},
    };
    // One object opens all the files, so the last row also shows that the picture of the file
    // before it does not stay.
    NowPlaying nowPlaying(m_parts);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        m_art.loads.clear();
        ASSERT_TRUE(nowPlaying.Open(c.path));
        // Exactly one load is allowed for each open, so a second try after a refused picture would
        // fail here.
        EXPECT_EQ(m_art.loads, std::vector<std::u16string>{c.load});
        EXPECT_EQ(nowPlaying.AlbumArt() != nullptr, c.shown);
        EXPECT_EQ(nowPlaying.GetPath(), c.path);
        EXPECT_EQ(nowPlaying.Media().State(), _Audio::MEDIA_CLOSED) << "nothing renders yet";
    }
}

TEST_F(NowPlayingTest, OpenRefusesMissingFilesFoldersAndUnreadableWavPack) {
    Write("song.mp3", MpegFrames(MpegStream{}, 4));
    // These bytes lack the "wvpk" mark that a WavPack block starts with, so the file exists but
    // cannot be read as one.
    Write("broken.wv", Bytes(64, 0x11));
    NowPlaying nowPlaying(m_parts);
    ASSERT_TRUE(nowPlaying.Open(u"\\NAND\\Media\\song.mp3"));
    for (const WCHAR* path :
         {u"\\NAND\\Media\\absent.mp3", u"\\NAND\\Media\\Folder", u"\\NAND\\Media\\broken.wv"}) {
        EXPECT_FALSE(nowPlaying.Open(path));
        // A refused Open keeps the file that was open before it.
        EXPECT_EQ(nowPlaying.GetPath(), u"\\NAND\\Media\\song.mp3");
    }
}

TEST_F(NowPlayingTest, SlideShowTurnsThroughTheEmbeddedPictures) {
    Write("three.mp3", Mp3WithPictures({1, 2, 3}));
    Write("one.mp3", Mp3WithPictures({1}));
    Write("none.mp3", MpegFrames(MpegStream{}, 4));
    NowPlaying nowPlaying(m_parts);
    ASSERT_TRUE(nowPlaying.Open(u"\\NAND\\Media\\three.mp3"));
    // Drops the load of the first picture made by Open, so the list holds only what the slide show
    // asked for.
    m_art.loads.clear();
    std::vector<int> shown;
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_TRUE(nowPlaying.NextSlide(-1));
        shown.push_back(nowPlaying.SlideIndex());
    }
    // Open shows index 0, so the first turn goes to 1, and after the last index, 2, it starts
    // again at 0.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    // The fake names a picture by its byte and not its index, and the bytes start at 1: index 1 is
    // "memory 2".
    EXPECT_EQ(m_art.loads,
              (std::vector<std::u16string>{u"memory 2", u"memory 3", u"memory 1", u"memory 2"}));
    // With one picture or none there is nothing to turn to. The index was 1 after the file before,
    // so the 0 also shows that Open starts it anew.
    for (const WCHAR* path : {u"\\NAND\\Media\\one.mp3", u"\\NAND\\Media\\none.mp3"}) {
        ASSERT_TRUE(nowPlaying.Open(path));
        EXPECT_FALSE(nowPlaying.NextSlide(-1));
        EXPECT_EQ(nowPlaying.SlideIndex(), 0);
    }
}

TEST_F(NowPlayingTest, PowerModeAndTheBytesTheBacklightGets) {
    nemar::devices::ScopedDriverFake backlight(u"BKL1:");
    struct Case {
        const char* what;
        tunora::PowerInputs in;
        BYTE mode;
    };
    const DWORD k1 = 0x2201, k4 = 9473;
    // The same sound can need different modes on the two models: FLAC gives 8 for k1 but 0 for k4.
    // A variable bit rate counts as the higher class, so 96000 gives 4 just as 192000 does.
    const Case cases[] = {
        {"MP3 128k", {false, 100, false, MediaKind::Mpeg, false, 128000, k1}, 3},
        {"MP3 192k", {false, 100, false, MediaKind::Mpeg, false, 192000, k1}, 4},
        {"MP3 VBR", {false, 100, false, MediaKind::Mpeg, true, 96000, k1}, 4},
        {"FLAC", {false, 100, false, MediaKind::Flac, false, 900000, k1}, 8},
        {"speed 150", {false, 150, false, MediaKind::Mpeg, false, 128000, k1}, 0},
        {"an effect", {true, 100, false, MediaKind::Flac, false, 900000, k1}, 0},
        {"partner", {false, 100, true, MediaKind::Mpeg, false, 128000, k1}, 0},
        {"K4 MP3 128k", {false, 100, false, MediaKind::Mpeg, false, 128000, k4}, 3},
        {"K4 MP3 with an effect", {true, 100, false, MediaKind::Mpeg, false, 128000, k4}, 8},
        {"K4 MP3 with an effect at 150", {true, 150, false, MediaKind::Mpeg, false, 1, k4}, 0},
        {"K4 FLAC", {false, 100, false, MediaKind::Flac, false, 900000, k4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NowPlaying nowPlaying(m_parts);
        nowPlaying.SetPowerMode(5);  // something else, so the row's mode is sent
        // Forgets the bytes sent for mode 5, so that only those of the row's mode are compared.
        backlight->Clear();
        BYTE mode = tunora::ChoosePowerMode(c.in);
        EXPECT_EQ(mode, c.mode);
        nowPlaying.SetPowerMode(mode);
        nowPlaying.SetPowerMode(mode);  // the same again sends nothing
        // Mode 0 is sent as two zeros. Any other mode is sent as 2 followed by the mode less 2:
        // mode 3 gives {2, 1} and mode 8 gives {2, 6}.
        std::vector<BYTE> expected =
            mode ? std::vector<BYTE>{2, BYTE(mode - 2)} : std::vector<BYTE>{0, 0};
        // The outer list has one entry, so the two SetPowerMode calls above may lead to only one
        // write.
        EXPECT_EQ(backlight->InputsOf(IOCTL_BKL_POWERMODE),
                  std::vector<std::vector<BYTE>>{expected});
    }
}

}  // namespace
