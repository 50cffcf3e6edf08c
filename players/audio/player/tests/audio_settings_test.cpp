// AudioSettings on a fresh device root: the defaults it loads and writes back, the correction of
// stored values out of range, each row's bounds and wrap, the speed button's walk, the highlight
// wrap and what the exit writes as resume point.
#include "player/audio_settings.h"

#include "device/registry_helpers.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tunora {
namespace {

using nemar::testing::TempDeviceRoot;

// Records what the settings show; language strings are "S<id>" ("%d s" for the formats).
class RecordingScreen : public AudioSettingsScreen {
public:
    // The returned pointer refers to text held in m_strings, so it outlives the call. Adding other
    // ids does not move it, because std::map nodes stay in place.
    const WCHAR* String(int id) override {
        // An id asked for the first time gets an empty entry, which is the sign to build its text.
        auto& text = m_strings[id];
        if (text.empty())
            text = id == 145   ? u"%d s"
                   : id == 144 ? u"%d min"
                               : u"S" + nemar::Utf8ToUtf16(std::to_string(id));
        return text.c_str();
    }
    // Keeps the last text per id and ignores the flag.
    void SetValueText(int id, const std::u16string& text, bool) override { texts[id] = text; }
    void SetButtonImage(int id, int normalX, int pressedX) override {
        images[id] = {normalX, pressedX};
    }
    void SetMediaSpeed(int percent) override { mediaSpeed = percent; }
    void PlaybackSpeedChanged(int) override { ++speedChanges; }
    // Appended in call order, so a test can check the sequence as well as the values.
    void PlayScopeChanged(WPARAM kind, LPARAM value) override {
        scopes.push_back({int(kind), int(value)});
    }
    void LyricChanged() override { ++lyricChanges; }
    void HighlightRow(int row) override { highlighted = row; }

    std::map<int, std::u16string> texts;
    std::map<int, std::pair<int, int>> images;
    std::vector<std::pair<int, int>> scopes;
    // 0 lies outside the speeds the settings accept, so a test that finds 100 knows SetMediaSpeed
    // was called.
    int mediaSpeed = 0;
    int speedChanges = 0;
    int lyricChanges = 0;
    int highlighted = 0;

private:
    std::map<int, std::u16string> m_strings;
};

DWORD StoredDword(const WCHAR* name, const WCHAR* key = kAudioKey) {
    // No test expects 0xDEAD, so a read that leaves the value alone fails the comparison.
    DWORD value = 0xDEAD;
    RegReadDWORD(HKEY_LOCAL_MACHINE, key, name, &value);
    return value;
}

std::u16string StoredString(const WCHAR* name) {
    // The fallback differs from an empty string, which one resume case expects as a stored value.
    return RegReadString(HKEY_LOCAL_MACHINE, kAudioKey, name, u"<none>");
}

class AudioSettingsTest : public ::testing::Test {
protected:
    // Declared first, so the temporary root exists before the settings are built and goes away
    // after them. The screen also comes before the settings, which are given its address.
    TempDeviceRoot root{"tunora-settings"};
    RecordingScreen screen;
    AudioSettings settings{&screen};

    // Writes past the settings object: what it holds in memory stays as it was until the next
    // Load.
    void Put(const WCHAR* name, DWORD value) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, name, value);
    }
    // Loads, then puts the highlight on row and presses button count times.
    void Press(int row, int button, int count = 1) {
        // The caller must have called Load, since the presses start from the values in memory.
        settings.SelectRow(row);
        for (int i = 0; i < count; ++i)
            settings.ChangeValue(button);
    }
};

// The first half checks the values in memory, the second that Load also wrote them to the
// registry.
TEST_F(AudioSettingsTest, FreshRegistryLoadsAndWritesTheDefaults) {
    settings.Load();
    EXPECT_EQ(settings.PlaybackSpeed(), 100);
    EXPECT_EQ(settings.Repeat(), 0u);
    EXPECT_EQ(settings.Shuffle(), 0u);
    EXPECT_EQ(settings.Boundary(), 1u);
    EXPECT_EQ(settings.SeekStepSeconds(), 5);
    EXPECT_EQ(settings.Lyric(), 1u);
    EXPECT_EQ(settings.SkipSeconds(), 0);
    EXPECT_EQ(settings.CurrentDirPath(), u"\\NAND\\Media\\Music");
    // With no file stored, the file path starts out as the music folder itself.
    EXPECT_EQ(settings.CurrentFilePath(), u"\\NAND\\Media\\Music");
    EXPECT_EQ(settings.StartPos(), 0u);
    EXPECT_EQ(screen.mediaSpeed, 100);

    // The speed is stored as text, unlike the DWORD values around it.
    EXPECT_EQ(StoredString(u"Playback Speed"), u"100");
    EXPECT_EQ(StoredDword(u"Boundary"), 1u);
    EXPECT_EQ(StoredDword(u"Lyric"), 1u);
    EXPECT_EQ(StoredDword(u"Total Time"), 0u);
    EXPECT_EQ(StoredString(u"Current File Path"), u"\\NAND\\Media\\Music");
    // This default goes under a different key from the others.
    EXPECT_EQ(StoredDword(u"Overlay Position", u"NEMAR\\CONFIG\\Navigation"), 2u);
}

TEST_F(AudioSettingsTest, StoredValuesOutOfRangeLoadAsDefaults) {
    struct Case {
        const WCHAR* speedText;
        DWORD repeat, shuffle, boundary, lyric, skip;
    };
    // The first row has the values next to the valid ranges, such as Repeat 3 after 0 to 2 and
    // Boundary 0 before 1 to 3. The second adds a speed that is no number. The third has the speed
    // just below 50 and 0xFFFFFFFF, which would be -1 in a signed comparison.
    const Case kCases[] = {
        {u"250", 3, 2, 0, 2, 8},
        {u"fast", 7, 9, 4, 5, 100},
        {u"49", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.speedText));
        RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Playback Speed", c.speedText);
        Put(u"Repeat", c.repeat);
        Put(u"Shuffle", c.shuffle);
        Put(u"Boundary", c.boundary);
        Put(u"Lyric", c.lyric);
        Put(u"Term Of Skip", c.skip);
        settings.Load();
        EXPECT_EQ(settings.PlaybackSpeed(), 100);
        EXPECT_EQ(settings.Repeat(), 0u);
        EXPECT_EQ(settings.Shuffle(), 0u);
        EXPECT_EQ(settings.Boundary(), 1u);
        EXPECT_EQ(settings.Lyric(), 1u);
        EXPECT_EQ(settings.TermOfSkip(), 0u);
        // Corrected in memory only.
        EXPECT_EQ(StoredString(u"Playback Speed"), c.speedText);
    }
}

TEST_F(AudioSettingsTest, SeekSpeedIsNotCorrectedAndAnUnknownIndexSeeksFiveSeconds) {
    Put(u"Seek Speed", 9);
    settings.Load();
    // The index is kept as stored; only the step derived from it falls back to 5 seconds.
    EXPECT_EQ(settings.SeekSpeed(), 9u);
    EXPECT_EQ(settings.SeekStepSeconds(), 5);
    settings.FillPage();
    EXPECT_EQ(screen.texts[671], u"");
}

TEST_F(AudioSettingsTest, EachRowStepsWithinItsBoundsOrWraps) {
    struct Case {
        int row;
        const WCHAR* name;
        DWORD start;
        int button;
        int presses;
        DWORD expected;
        int textId;
        const WCHAR* text;
    };
    // Repeat, Shuffle, Boundary and Lyric wrap around, with Boundary running from 1 to 3. Seek
    // Speed (0 to 5) and Term Of Skip (0 to 7) stop at their ends. The third row presses twice to
    // go through the wrap: 0, 2, 1.
    const Case kCases[] = {
        {kRowRepeat, u"Repeat", 2, kButtonIncrease, 1, 0, 668, u"S154"},
        {kRowRepeat, u"Repeat", 0, kButtonDecrease, 1, 2, 668, u"S106"},
        {kRowRepeat, u"Repeat", 0, kButtonDecrease, 2, 1, 668, u"S155"},
        {kRowShuffle, u"Shuffle", 1, kButtonDecrease, 1, 0, 669, u"S106"},
        {kRowBoundary, u"Boundary", 3, kButtonIncrease, 1, 1, 670, u"S156"},
        {kRowBoundary, u"Boundary", 1, kButtonDecrease, 1, 3, 670, u"S158"},
        {kRowSeekSpeed, u"Seek Speed", 5, kButtonIncrease, 1, 5, 671, u"2 min"},
        {kRowSeekSpeed, u"Seek Speed", 0, kButtonDecrease, 1, 0, 671, u"5 s"},
        {kRowSeekSpeed, u"Seek Speed", 3, kButtonIncrease, 1, 4, 671, u"1 min"},
        {kRowLyric, u"Lyric", 1, kButtonIncrease, 1, 0, 672, u"S106"},
        {kRowTermOfSkip, u"Term Of Skip", 7, kButtonIncrease, 1, 7, 673, u"30 s"},
        {kRowTermOfSkip, u"Term Of Skip", 1, kButtonDecrease, 1, 0, 673, u"S358"},
    };
    for (const Case& c : kCases) {
        // The start value is part of the label because a name occurs in several cases.
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.name) + " from " + std::to_string(c.start));
        Put(c.name, c.start);
        settings.Load();
        // Sets every row's text first, so a press that stops at a bound still has a text to
        // compare.
        settings.FillPage();
        // Must follow Load: the settings go on from c.start in memory while the registry holds the
        // marker.
        Put(c.name, 0xBEEF);  // shows whether the press wrote
        Press(c.row, c.button, c.presses);
        // More than one press counts as a change in itself, since the steps between write even if
        // the last one returned to the start.
        const bool changed = c.expected != c.start || c.presses > 1;
        EXPECT_EQ(StoredDword(c.name), changed ? c.expected : 0xBEEFu);
        EXPECT_EQ(screen.texts[c.textId], c.text);
    }
}

TEST_F(AudioSettingsTest, ShuffleAndBoundaryAnnounceTheNewScope) {
    settings.Load();
    Press(kRowShuffle, kButtonIncrease);
    Press(kRowBoundary, kButtonIncrease);
    settings.StepBoundaryQuietly();
    settings.SetBoundaryToPlayList();
    // Each pair is kind and value: kind 1 is shuffle, kind 2 the boundary. Four calls leave three
    // entries, as boundary 3 is announced once.
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(screen.scopes, expected);
    // The map keeps the last offsets per button, so these are the images after all four calls.
    EXPECT_EQ(screen.images[kShuffleButton], std::make_pair(786, 885));
    EXPECT_EQ(screen.images[kBoundaryButton], std::make_pair(1182, 1281));
}

TEST_F(AudioSettingsTest, SpeedRowStopsAtItsBoundsAndWritesOnlyChanges) {
    struct Case {
        const WCHAR* stored;
        int button;
        int expected;
        bool written;
    };
    // One press moves the speed by 10 within 50 to 200, so 190 reaches the upper bound and 200
    // stays.
    const Case kCases[] = {
        {u"200", kButtonIncrease, 200, false}, {u"190", kButtonIncrease, 200, true},
        {u"50", kButtonDecrease, 50, false},   {u"120", kButtonDecrease, 110, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.stored));
        RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Playback Speed", c.stored);
        settings.Load();
        // The counter runs on through all cases. Taken after Load, so that only the press is
        // counted.
        const int changesBefore = screen.speedChanges;
        // A marker that is no speed: still there after the press, it proves that nothing was
        // written.
        RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Playback Speed", u"x");
        Press(kRowPlaybackSpeed, c.button);
        EXPECT_EQ(settings.PlaybackSpeed(), c.expected);
        EXPECT_EQ(screen.speedChanges - changesBefore, c.written ? 1 : 0);
        EXPECT_EQ(StoredString(u"Playback Speed"),
                  c.written ? nemar::Utf8ToUtf16(std::to_string(c.expected)) : u"x");
        if (c.written) {
            EXPECT_EQ(screen.mediaSpeed, c.expected);
        }
    }
}

TEST_F(AudioSettingsTest, SpeedButtonWalksTheFourSteps) {
    struct Case {
        const WCHAR* stored;
        int expected;
    };
    // A speed between two steps goes to the next higher one, 120 to 150 and 199 to 200, and 200
    // wraps to 50.
    const Case kCases[] = {{u"100", 150}, {u"150", 200}, {u"200", 50},
                           {u"50", 100},  {u"120", 150}, {u"199", 200}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.stored));
        RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Playback Speed", c.stored);
        settings.Load();
        settings.CyclePlaybackSpeed();
        EXPECT_EQ(settings.PlaybackSpeed(), c.expected);
        // Neighbouring cases expect different texts, so one left over from the case before would
        // fail.
        EXPECT_EQ(screen.texts[666], nemar::Utf8ToUtf16(std::to_string(c.expected) + "%"));
    }
}

TEST_F(AudioSettingsTest, HighlightWrapsBetweenFirstAndLastRow) {
    settings.Load();
    settings.SelectRow(kRowTermOfSkip);
    settings.MoveSelection(kButtonDown);
    EXPECT_EQ(screen.highlighted, kRowPlaybackSpeed);
    settings.MoveSelection(kButtonUp);
    EXPECT_EQ(screen.highlighted, kRowTermOfSkip);
    // An unknown row id leaves the selection where it was.
    settings.SelectRow(900);  // not a row
    EXPECT_EQ(settings.SelectedRow(), kRowTermOfSkip);
}

TEST_F(AudioSettingsTest, ExitWritesTheResumePoint) {
    struct Case {
        const char* name;
        DWORD boundary;
        DWORD loadedStart, loadedTotal;
        ResumeState state;
        const WCHAR* dir;
        DWORD start, total;
    };
    // With boundary 1 the folder is the file's path up to and including its last backslash, and an
    // empty file gives an empty folder. With boundary 2 the loaded folder stays. While playing,
    // the state's times are written; when stopped, the loaded ones are, so 30 and 200 survive the
    // zeros in the state.
    const Case kCases[] = {
        {"playing", 1, 0, 0, {true, u"\\NAND\\Media\\Music\\A\\x.mp3", 42, 180},
         u"\\NAND\\Media\\Music\\A\\", 42, 180},
        {"stopped after a resumed start", 1, 30, 200, {false, u"\\NAND\\x.mp3", 0, 0},
         u"\\NAND\\", 30, 200},
        {"stopped, nothing resumed", 1, 0, 0, {false, u"", 0, 0}, u"", 0, 0},
        {"subfolders keep the scan root", 2, 0, 0,
         {true, u"\\NAND\\Media\\Music\\A\\x.mp3", 1, 2}, u"\\NAND\\Media\\Music", 1, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case sets its inputs anew, because the Save of the case before wrote to the same
        // registry values.
        Put(u"Boundary", c.boundary);
        Put(u"Start Pos", c.loadedStart);
        Put(u"Total Time", c.loadedTotal);
        RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current Dir Path",
                       u"\\NAND\\Media\\Music");
        settings.Load();
        settings.Save(c.state);
        EXPECT_EQ(StoredString(u"Current Dir Path"), c.dir);
        // The file path follows the state in each case, playing or not.
        EXPECT_EQ(StoredString(u"Current File Path"), c.state.currentFile);
        EXPECT_EQ(StoredDword(u"Start Pos"), c.start);
        EXPECT_EQ(StoredDword(u"Total Time"), c.total);
    }
}

}  // namespace
}  // namespace tunora
