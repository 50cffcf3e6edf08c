// A VideoSettingsHost that records what the settings ask of the view, and the fixture that
// gives the settings a fresh device root and a closed player.
#pragma once

#include "settings/video_settings_menu.h"

#include "engine/media_player.h"

#include "device/registry_helpers.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cinora_testing {

// Takes the view's place for the settings menu: calls from the menu are answered with preset
// values or recorded in public members, and no window is involved. The fixture sets a menu over
// this host, a player and a fresh registry. A test stores values with Put, then calls Load so that
// the menu reads them, then drives the menu by touch or command and compares the host, the player
// and the registry.
struct Post {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Post&) const = default;
};

// Language strings are "S<id>", the formats "%d sec" (145) and "%d min" (144), 147 " sec".
class RecordingSettingsHost : public VideoSettingsHost {
public:
    // The text is made at the first request and kept in the map, whose entries stay in place, so
    // the returned pointer is good for as long as the host lives.
    const WCHAR* String(int id) override {
        std::u16string& text = m_strings[id];
        if (text.empty())
            text = id == 145   ? u"%d sec"
                   : id == 144 ? u"%d min"
                   : id == 147 ? u" sec"
                               : u"S" + nemar::Utf8ToUtf16(std::to_string(id));
        return text.c_str();
    }
    int CurrentPage() const override { return page; }
    void Invalidate(const RECT& rect) override { invalidated.push_back(rect); }
    void SetControlText(int id, const std::u16string& text, bool redraw) override {
        controlTexts[id] = text;
        controlRedraws[id] = redraw;
    }
    void PostToView(UINT message, WPARAM wParam, LPARAM lParam) override {
        posts.push_back({message, wParam, lParam});
    }
    void PlayClick() override { ++clicks; }
    // The count rises for on and off alike, so a test can tell a timer never touched from one
    // switched off.
    void SetScrollBarTimer(bool on) override { timerOn = on; ++timerSets; }
    void StopTouchRepeat() override { ++repeatStops; }
    bool TvOutputActive() const override { return tvOutput; }
    HBITMAP Bitmap(int) override { return nullptr; }
    void SetListResume(bool on) override { listResume = on; }
    void StoreLastExitPosition(DWORD startPos, DWORD totalTime) override {
        lastStart = startPos;
        lastTotal = totalTime;
    }
    void GetLastExitPosition(DWORD* startPos, DWORD* totalTime) override {
        *startPos = lastStart;
        *totalTime = lastTotal;
    }

    int page = kSettingsPage;
    bool tvOutput = false;
    std::vector<RECT> invalidated;
    std::map<int, std::u16string> controlTexts;
    std::map<int, bool> controlRedraws;
    std::vector<Post> posts;
    int clicks = 0;
    bool timerOn = false;
    int timerSets = 0;
    int repeatStops = 0;
    // An int, so that -1 means SetListResume was not called; off and on arrive as 0 and 1.
    int listResume = -1;
    DWORD lastStart = 0;
    DWORD lastTotal = 0;

private:
    std::map<int, std::u16string> m_strings;
};

// 0xDEAD stands for a value that is missing or unreadable, so a failed read cannot pass for a
// stored 0.
inline DWORD StoredDword(const WCHAR* name, const WCHAR* key = kVideoSettingsKey) {
    DWORD value = 0xDEAD;
    if (!RegReadDWORD(HKEY_LOCAL_MACHINE, key, name, &value))
        return 0xDEAD;
    return value;
}

inline std::u16string StoredString(const WCHAR* name) {
    return RegValueExists(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name)
               ? RegReadString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, u"")
               : u"<none>";
}

class VideoSettingsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the menu goes before the host and the player it
    // works on, and the device root goes last.
    nemar::testing::TempDeviceRoot root{"cinora-settings"};
    RecordingSettingsHost host;
    MediaPlayer player;
    std::unique_ptr<VideoSettingsMenu> menu;

    // The menu of a system in the given language, loaded from the registry as it stands.
    VideoSettingsMenu& Load(LANGID language = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT)) {
        menu = std::make_unique<VideoSettingsMenu>(host, player, language);
        menu->LoadSettings();
        return *menu;
    }
    void Put(const WCHAR* name, DWORD value) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, value);
    }
    void Put(const WCHAR* name, const WCHAR* text) {
        RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, text);
    }
    // Selects option by tapping its row (scrolled into view first).
    void Select(int option) {
        // With 10 rows in view, option 12 is off the first page, so one page down brings it in.
        while (option >= menu->GetFirstVisible() + kVisibleRows)
            menu->OnPageScroll(kCmdPageDown);
        while (option < menu->GetFirstVisible())
            menu->OnPageScroll(kCmdPageUp);
        // 50 pixels in is left of the reset and arrow buttons, so the touch selects the row and
        // changes no value.
        const RECT row = menu->GetVisibleRow(option - menu->GetFirstVisible()).rect;
        menu->OnTouchDown(row.left + 50, row.top + 20);
        menu->OnTouchUp(row.left + 50, row.top + 20);
        // A failed ASSERT leaves only Select; the calling test carries on.
        ASSERT_EQ(menu->GetSelectedOption(), option);
    }
};

}  // namespace cinora_testing
