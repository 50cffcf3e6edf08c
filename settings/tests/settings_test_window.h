// The settings window in the test process on a fresh device: the model's registry, the
// English language library, a fake shell window that records what setdesk sends it, and a
// listener window that records the broadcasts. Helpers press and release controls by id, as
// the skin kit's dispatcher hands them to the page set.
#pragma once

#include "settings_main.h"
#include "settings_record.h"

#include "device/program_messages.h"

#include <nemar/testing.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace setdesk::testing {

class SettingsWindowTest : public nemar::testing::DeviceTest {
protected:
    explicit SettingsWindowTest(Options options = {}) : DeviceTest(std::move(options)) {}

    void SetUp() override;
    void TearDown() override;

    // Opens the window on a page and row, as a start with "Mode"/"Sub Mode" does.
    void Open(int page = 1, int row = 0);
    void Close();
    void Pump();

    // A tap on a control: press and release as the dispatcher hands them on (wParam 1: a
    // finger, not a repeat).
    void Tap(int id);
    void Press(int id, WPARAM wParam = 1);
    void Release(int id);
    // Moves the focus to a row of the current page as a row tap does.
    void FocusRow(int row);

    CSettingsPages& Pages() { return *SettingsMain()->Pages(); }
    SettingsContext& Context() { return SettingsMain()->Context(); }
    skin::CSkinManager& Kit() { return SettingsMain()->Kit(); }
    HWND Window() { return Kit().Window(); }
    bool Shown(int id);
    std::u16string TextOf(int id);
    std::optional<DWORD> Dword(const WCHAR* key, const WCHAR* name);
    // The messages of a number that reached the fake shell / the broadcast listener.
    size_t ShellGot(UINT message);
    size_t Broadcasts(UINT message);

    nemar::testing::RecordingClass m_shellClass{kShellWindowClass};
    nemar::testing::RecordingClass m_listenerClass{u"SettingsTestListener"};
    HWND m_shell = nullptr;
    HWND m_listener = nullptr;
    SettingsRecord m_record;
    StringDll m_strings;
};

}  // namespace setdesk::testing
