// voxcap on a booted device whose microphone hears a generated tone (NEMAR_AUDIO_IN): the
// menu's Recorder tile starts it, a tap on record runs its clock, stop loads the recording and
// play plays it; the file lies in the voice folder and ffprobe reads it.
#include "device/program_messages.h"

#include <nemar/testing/child_process.h>
#include <nemar/testing/device_paths.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/menu_booted_test.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/temp_folder.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nemar::testing::Eventually;
using nemar::testing::Picture;

// The Recorder tile: the second row's second tile of the menu's first page.
constexpr POINT kRecorderTile{314, 322};
// The recorder window stands at its default place (208, 93); its buttons in panel coordinates.
constexpr POINT kRecordButton{208 + 151, 93 + 176};
constexpr POINT kPlayButton{208 + 233, 93 + 176};
// The elapsed time's box on the panel.
constexpr RECT kElapsedBox{208 + 27, 93 + 123, 208 + 97, 93 + 138};
// The time texts' colour as the panel shows it (0x00RRGGBB).
constexpr std::uint32_t kTimeColour = 0x4F4F4F;

class ToneMicrophone {
public:
    ToneMicrophone() {
        m_path = m_folder.Path() + "/tone.wav";
        m_made = nemar::testing::MakeTone(m_path, "-c:a pcm_s16le", 30.0, 1000.0);
        setenv("NEMAR_AUDIO_IN", m_path.c_str(), 1);
    }
    ~ToneMicrophone() { unsetenv("NEMAR_AUDIO_IN"); }
    bool Made() const { return m_made; }

private:
    nemar::testing::TempFolder m_folder;
    std::string m_path;
    bool m_made = false;
};

class VoxcapOnDevice : public nemar::testing::MenuBootedTest {
protected:
    VoxcapOnDevice() : MenuBootedTest(kMenuWindowName) {}

    using MenuBootedTest::Tap;
    void Tap(POINT at) const {
        EXPECT_EQ(Ctl({"tap", std::to_string(at.x), std::to_string(at.y)}), "");
    }
    std::vector<std::uint32_t> Box(const RECT& box) const {
        std::vector<std::uint32_t> pixels;
        auto shot = nemar::testing::TakeScreenshot(Root());
        if (!shot)
            return pixels;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                pixels.push_back(shot->At(x, y));
        return pixels;
    }
    static bool Shown(const WCHAR* windowClass) {
        HWND window = FindWindowW(windowClass, nullptr);
        return window && IsWindowVisible(window);
    }
    std::vector<fs::path> Recordings() const {
        std::vector<fs::path> files;
        std::error_code error;
        fs::path folder =
            nemar::testing::JoinDevicePath(Root(), "\\NAND\\Media\\Recordings\\Voice");
        for (const auto& entry : fs::directory_iterator(folder, error))
            files.push_back(entry.path());
        return files;
    }

    ToneMicrophone m_microphone;  // made before the device starts: its programs inherit it
};

TEST_F(VoxcapOnDevice, RecordStopAndPlayFromTheMenu) {
    ASSERT_TRUE(m_microphone.Made());

    Tap(kRecorderTile);
    ASSERT_TRUE(Eventually([] { return Shown(kRecorderWindowClass); })) << Ctl({"log"});
    ASSERT_TRUE(Eventually([] { return !Shown(u"SysWaitWnd"); }));
    // "00:00:00" once the window has painted: the box holds the text's colour.
    std::vector<std::uint32_t> atZero;
    ASSERT_TRUE(Eventually([&] {
        atZero = Box(kElapsedBox);
        return std::count(atZero.begin(), atZero.end(), kTimeColour) > 0;
    })) << Ctl({"log"});

    Tap(kRecordButton);
    ASSERT_TRUE(Eventually([&] { return Recordings().size() == 1; })) << Ctl({"log"});
    // The clock runs: the elapsed time leaves 00:00:00 at the first tick, which also ends the
    // first second in which stop is not taken.
    ASSERT_TRUE(Eventually([&] { return Box(kElapsedBox) != atZero; })) << Ctl({"log"});
    EXPECT_NE(Ctl({"state"}).find("microphone: on"), std::string::npos);

    Tap(kRecordButton);  // stop stands where record stood
    ASSERT_TRUE(Eventually([&] {
        return Ctl({"state"}).find("microphone: off") != std::string::npos;
    })) << Ctl({"log"});
    std::vector<std::uint32_t> stopped;
    ASSERT_TRUE(Eventually([&] {
        stopped = Box(kElapsedBox);
        return stopped == atZero;  // loaded: the position shows 0 again
    })) << Ctl({"log"});

    Tap(kPlayButton);
    ASSERT_TRUE(Eventually([&] { return Box(kElapsedBox) != atZero; })) << "playback runs";

    std::vector<fs::path> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().substr(0, 3), "VR_");
    EXPECT_EQ(files[0].extension(), ".wma");
    if (nemar::testing::OnPath("ffprobe")) {
        auto probe = nemar::testing::RunProgram({"ffprobe", "-v", "error", "-show_entries",
                                                 "stream=codec_name", "-of", "default=nw=1",
                                                 files[0].string()});
        EXPECT_EQ(probe.exitCode, 0) << probe.output;
        EXPECT_NE(probe.output.find("codec_name=wmav2"), std::string::npos) << probe.output;
    }
}

}  // namespace
