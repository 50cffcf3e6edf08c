// NEMAR_BTNSND on a test device: a click posted to its window plays the WAV the SOUND settings
// name through the audio output (here the NEMAR_AUDIO_OUT file) at the master volume, nothing
// when the button sound is off, and WM_DESTROY ends the program.
#include "click_sound.h"

#include <nemar/button_sound.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/media_fixtures.h>

#include <mmsystem.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using nemar::testing::Eventually;
using nemar::testing::ReadWav;
using nemar::testing::WavContents;

constexpr char kProgram[] = "Program Files/NemarApp/NEMAR_BTNSND.exe";
constexpr char kClick[] = "Program Files/NemarApp/Sound/WATERDROP.wav";

class ButtonSoundProgram : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        for (const char* file :
             {"Windows/libnemar_platform.so", "Windows/libnemar_media.so", kProgram, kClick})
            ASSERT_TRUE(InstallFromImage(file)) << file;
        m_out = Root() + "/played.wav";
        // The program inherits these from the device, which runs in this process.
        setenv("NEMAR_AUDIO_OUT", m_out.c_str(), 1);
        setenv("NEMAR_AUDIO_PACE", "none", 1);
        m_process = StartProgram(u"\\Program Files\\NemarApp\\NEMAR_BTNSND.exe");
        ASSERT_NE(m_process, nullptr);
        ASSERT_TRUE(Eventually([&] {
            m_window = FindWindowW(nullptr, kButtonSoundWindowName);
            return m_window != nullptr;
        }));
    }
    void TearDown() override {
        if (m_window)
            PostMessageW(m_window, WM_DESTROY, 0, 0);
        if (m_process) {
            WaitExit(m_process);
            CloseHandle(m_process);
        }
        unsetenv("NEMAR_AUDIO_OUT");
        unsetenv("NEMAR_AUDIO_PACE");
        DeviceTest::TearDown();
    }

    void SetSound(DWORD on, const WCHAR* path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, buttonsound::kSoundKey, 0, nullptr, 0, 0,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, u"Button Sound", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on),
                       sizeof on);
        RegSetValueExW(key, u"ButtonSoundFilePath", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(path),
                       static_cast<DWORD>((std::char_traits<char16_t>::length(path) + 1) * 2));
        RegCloseKey(key);
    }

    // The output file once it holds as many samples as the click (it is whole once closed).
    WavContents Played(std::size_t samples) {
        WavContents played;
        Eventually([&] {
            played = ReadWav(m_out);
            return played.valid && played.samples.size() == samples;
        });
        return played;
    }

    std::string m_out;
    HANDLE m_process = nullptr;
    HWND m_window = nullptr;
};

TEST_F(ButtonSoundProgram, APostedClickPlaysTheSettingsFileAtTheMasterVolume) {
    const WavContents click = ReadWav(Root() + "/" + kClick);
    ASSERT_TRUE(click.valid);
    ASSERT_GT(click.Peak(0), 10000);  // a click to hear, not silence

    struct Case {
        const char* name;
        DWORD volume;  // waveOutSetVolume's word
        double gain;
    };
    const Case kCases[] = {{"full volume", 0xFFFFFFFF, 1.0}, {"half volume", 0x80008000, 0.5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_out);
        ASSERT_EQ(waveOutSetVolume(nullptr, c.volume), MMSYSERR_NOERROR);
        ASSERT_TRUE(PostMessageW(m_window, WM_BUTTON_SOUND_PLAY, 0, 0));
        WavContents played = Played(click.samples.size());
        ASSERT_TRUE(played.valid);
        ASSERT_EQ(played.samples.size(), click.samples.size());
        EXPECT_EQ(played.sampleRate, click.sampleRate);
        for (std::size_t i = 0; i < click.samples.size(); ++i)
            ASSERT_NEAR(played.samples[i], click.samples[i] * c.gain, 1.0) << "sample " << i;
    }
}

TEST_F(ButtonSoundProgram, AClickWithTheSoundOffPlaysNothing) {
    struct Case {
        const char* name;
        DWORD on;
        const WCHAR* path;
    };
    const Case kCases[] = {
        {"button sound 0", 0, buttonsound::kDefaultClickFile},
        {"no click file (the settings program's off)", 0, u""},
        {"on, but the file is empty", 1, u""},
        {"on, but the file is missing", 1, u"\\Program Files\\NemarApp\\Sound\\NONE.wav"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetSound(c.on, c.path);
        // Sent, not posted: when it returns the click has been handled, and a sound would have
        // opened the output file.
        SendMessageW(m_window, WM_BUTTON_SOUND_PLAY, 0, 0);
        EXPECT_FALSE(std::filesystem::exists(m_out));
    }
}

TEST_F(ButtonSoundProgram, DestroyEndsTheProgram) {
    ASSERT_TRUE(PostMessageW(m_window, WM_DESTROY, 0, 0));
    std::optional<DWORD> exitCode = WaitExit(m_process);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_EQ(FindWindowW(nullptr, kButtonSoundWindowName), nullptr);
    m_window = nullptr;
}

}  // namespace
