// The video settings on a fresh device root: the defaults a first start writes, the values
// corrected at load and written at exit, the caption face by language, and what the exit
// writes as the last file and its position.
#include "recording_settings_host.h"

#include "settings/video_settings_texts.h"

namespace cinora_testing {
namespace {

// The registry is checked right after Load, with no SaveSettings between, so the load alone has to
// leave a value behind for each name it finds missing. That includes the two "Multi Audio" values,
// which LoadSettings reads for this purpose and then drops.
TEST_F(VideoSettingsTest, FreshKeyGetsEveryValueWithItsDefault) {
    Load();
    struct Dword {
        const WCHAR* name;
        DWORD value;
    };
    const Dword kDwords[] = {
        {u"Repeat", 0},         {u"Aspect Ratio", 2},  {u"Playback Speed", 100},
        {u"File Resume", 1},    {u"Caption", 1},       {u"Caption Font Bold", 1},
        {u"Caption Size", 1},   {u"Caption Color", 0}, {u"Caption Track", 0},
        {u"3D Stereo", 0},      {u"Seek Speed", 0},    {u"PrevNext Button Action", 0},
        {u"Hide Menu", 1},      {u"Start Pos", 0},     {u"Total Time", 0},
        {u"Multi Audio Total", 0}, {u"Multi Audio", 0},
    };
    // The loop checks many names at one source line; the trace puts the name into the failure
    // message.
    for (const Dword& d : kDwords) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(d.name));
        EXPECT_EQ(StoredDword(d.name), d.value);
    }
    struct Text {
        const WCHAR* name;
        const WCHAR* value;
    };
    const Text kTexts[] = {
        {u"Caption Font Name", u"Tahoma"},
        {u"Caption Sync", u"0.0"},
        {u"Current Dir Path", u"\\NAND\\Media\\Video"},
        {u"Current File Path", u"\\NAND\\Media\\Video"},
    };
    for (const Text& t : kTexts) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(t.name));
        EXPECT_EQ(StoredString(t.name), t.value);
    }
    // The brightness lives under the display key, not the video settings key, so the key is passed
    // explicitly.
    EXPECT_EQ(StoredDword(u"LCD Brightness", u"NEMAR\\CONFIG\\DISPLAY"), 8u);
    // The getters turn the stored defaults into working values: "Hide Menu" 1 gives 5000, "Seek
    // Speed" 0 gives 10, "PrevNext Button Action" 0 gives -1 and "Caption Color" 0 gives white.
    EXPECT_EQ(menu->GetHideMenuTimeout(), 5000);
    EXPECT_EQ(menu->GetSeekStep(), 10);
    EXPECT_EQ(menu->GetPrevNextStep(), -1);
    EXPECT_EQ(menu->GetCaptionColor(), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(player.CaptionsEnabled());
}

// Each row stores one value, loads and saves, then looks at what the save left. The rows share one
// registry, so a value written by an earlier row is loaded again by the later ones.
TEST_F(VideoSettingsTest, OutOfRangeValuesLoadCorrectedAndAreWrittenAtExit) {
    struct Case {
        const WCHAR* name;
        DWORD stored;
        DWORD saved;  // what the exit writes
    };
    // A value out of range goes to its default and not to the nearest limit: speed 250 becomes
    // 100, not 200. "Seek Speed" 9 and "PrevNext Button Action" 12 come back unchanged because
    // ValidateSettings sets no range for them. The last two rows store the highest values allowed,
    // 3 and 200, which have to survive.
    const Case kCases[] = {
        {u"Repeat", 4, 0},          {u"Aspect Ratio", 5, 2},     {u"Playback Speed", 250, 100},
        {u"Playback Speed", 49, 100}, {u"File Resume", 2, 1},     {u"Caption", 7, 1},
        {u"Caption Font Bold", 5, 1}, {u"Caption Size", 5, 1},    {u"Caption Color", 8, 0},
        {u"Caption Track", 4, 0},   {u"3D Stereo", 2, 0},        {u"Hide Menu", 3, 1},
        {u"Seek Speed", 9, 9},      {u"PrevNext Button Action", 12, 12},
        {u"Repeat", 3, 3},          {u"Playback Speed", 200, 200},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << nemar::Utf16ToUtf8(c.name) << " " << c.stored);
        Put(c.name, c.stored);
        Load();
        menu->SaveSettings();
        EXPECT_EQ(StoredDword(c.name), c.saved);
    }
    // The rows after "Seek Speed" and "PrevNext Button Action" loaded the stored 9 and 12 again,
    // so both are still in the menu here and reach the step functions as they are.
    EXPECT_EQ(menu->GetSeekStep(), 10) << "a seek speed outside the table steps 10 s";
    EXPECT_EQ(menu->GetPrevNextStep(), 5) << "an action outside the table jumps 5 s";

    // A value stored with the wrong type reads as its default.
    Put(u"Repeat", u"2");
    Load();
    EXPECT_EQ(menu->GetRepeat(), 0u);
}

TEST_F(VideoSettingsTest, CaptionSyncIsReadAndWrittenWithAPoint) {
    struct Case {
        const WCHAR* stored;
        float loaded;
        std::u16string shown;
        std::u16string saved;
    };
    // The rows cover a plain negative number, a value beyond the limit, the limit itself, a
    // leading blank and plus sign with trailing text, text with no number, and a value just past
    // the negative limit. The expected numbers are exact in binary, so comparing floats for
    // equality is sound.
    const Case kCases[] = {
        {u"-2.5", -2.5f, u"-2.5 sec", u"-2.5"},   {u"700", 0.0f, u"0.0 sec", u"0.0"},
        {u"600.0", 600.0f, u"600.0 sec", u"600.0"}, {u" +1.5x", 1.5f, u"1.5 sec", u"1.5"},
        {u"abc", 0.0f, u"0.0 sec", u"0.0"},        {u"-600.5", 0.0f, u"0.0 sec", u"0.0"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.stored));
        Put(u"Caption Sync", c.stored);
        Load();
        EXPECT_EQ(menu->GetCaptionSync(), c.loaded);
        // The menu and the caption control each hold the offset; ApplySettings has to hand the
        // corrected value on, not the one read.
        EXPECT_EQ(player.Captions().Sync(), c.loaded);
        EXPECT_EQ(menu->GetOption(kOptCaptionSync).valueText, c.shown);
        menu->SaveSettings();
        EXPECT_EQ(StoredString(u"Caption Sync"), c.saved);
    }
}

TEST_F(VideoSettingsTest, CaptionFaceByLanguageAndItsFallback) {
    Load(MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT));
    EXPECT_EQ(player.Captions().Font().GetFace(), u"굴림");
    // No save has run yet: reading the missing name with the Korean default is what stores it.
    EXPECT_EQ(StoredString(u"Caption Font Name"), u"굴림");

    // A stored face that is not installed: the language's default is used and saved.
    Put(u"Caption Font Name", u"No Such Face");
    Load(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    EXPECT_EQ(player.Captions().Font().GetFace(), u"ＭＳ ゴシック");
    EXPECT_EQ(menu->GetOption(kOptCaptionFont).valueText, u"ＭＳ ゴシック");
    // The load replaces the face in memory but makes no write of its own for it, so the substitute
    // reaches the registry with this call.
    menu->SaveSettings();
    EXPECT_EQ(StoredString(u"Caption Font Name"), u"ＭＳ ゴシック");

    Put(u"Caption Font Name", u"");
    Load(MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT));
    EXPECT_EQ(player.Captions().Font().GetFace(), u"Arial");
}

TEST_F(VideoSettingsTest, ExitWritesTheLastFileAndTheLastExitPosition) {
    Put(u"Current File Path", u"\\NAND\\Media\\Video\\a.avi");
    Put(u"Start Pos", DWORD(62));
    Put(u"Total Time", DWORD(300));
    Load();
    // The host keeps the pair read at start, and the total of 300, being other than zero, is what
    // lets the player receive the stored file.
    EXPECT_EQ(host.lastStart, 62u);
    EXPECT_EQ(host.lastTotal, 300u);
    EXPECT_EQ(std::u16string(player.FilePath()), u"\\NAND\\Media\\Video\\a.avi");

    // Nothing played: the values read at start are written again.
    menu->SaveSettings();
    EXPECT_EQ(StoredDword(u"Start Pos"), 62u);
    EXPECT_EQ(StoredDword(u"Total Time"), 300u);
    // The folder is cut from the player's file path and keeps its closing backslash; the folder
    // value read at start is not written back.
    EXPECT_EQ(StoredString(u"Current Dir Path"), u"\\NAND\\Media\\Video\\");
    EXPECT_EQ(StoredString(u"Current File Path"), u"\\NAND\\Media\\Video\\a.avi");

    // A stop or another file cleared them: the new file is saved without the old position.
    host.lastStart = host.lastTotal = 0;
    player.SetFilePath(u"\\NAND\\b.mp4");
    menu->SaveSettings();
    EXPECT_EQ(StoredDword(u"Start Pos"), 0u);
    EXPECT_EQ(StoredDword(u"Total Time"), 0u);
    EXPECT_EQ(StoredString(u"Current Dir Path"), u"\\NAND\\");

    // A start position with no total is no position.
    host.lastStart = 40;
    // The host now holds 40 with a total of 0, and SaveSettings drops the 40 to match.
    menu->SaveSettings();
    EXPECT_EQ(StoredDword(u"Start Pos"), 0u);

    // No total time at start: the player gets no file, and the exit writes no path.
    Put(u"Total Time", DWORD(0));
    MediaPlayer other;
    // A second player is needed because the first one already holds a path. The stored file path
    // still names b.mp4 at this point, so it is the zero total alone that keeps it from the new
    // player.
    VideoSettingsMenu fresh(host, other, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    fresh.LoadSettings();
    EXPECT_EQ(std::u16string(other.FilePath()), u"");
    fresh.SaveSettings();
    EXPECT_EQ(StoredString(u"Current Dir Path"), u"");
    EXPECT_EQ(StoredString(u"Current File Path"), u"");
}

TEST(VideoSettingsTextsTest, StepsAndJumps) {
    // Indices 0 to 5 are the values the settings row can step through; 6 and 7 lie beyond them and
    // fall back to 10 seconds.
    const int kSeek[] = {10, 20, 30, 60, 120, 300, 10, 10};
    for (DWORD v = 0; v < 8; ++v)
        EXPECT_EQ(SeekStepSeconds(v), kSeek[v]) << v;
    // Indices 0 to 7 belong to the row's range, with -1 for the first; 8 and 9 lie beyond it and
    // fall back to 5 seconds.
    const int kJump[] = {-1, 5, 10, 20, 30, 60, 120, 300, 5, 5};
    for (DWORD v = 0; v < 10; ++v)
        EXPECT_EQ(PrevNextJumpSeconds(v), kJump[v]) << v;
}

}  // namespace
}  // namespace cinora_testing
