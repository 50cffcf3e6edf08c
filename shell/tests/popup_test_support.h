// What the pop-up tests share: a volume model that records what it is asked, timers that
// record their periods and fire only when a test says so, and a device with the shell's state
// record and language library. Header-only, so each test file takes what it needs.
#pragma once

#include "popups/popups.h"
#include "shell_state.h"
#include "shell_strings.h"
#include "shell_test_device.h"

#include <nemar/testing/memory_picture.h>

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace popuptest {

// A volume model kept in memory; each call that changes something is written to calls.
class FakeVolume : public VolumeControl {
public:
    int level = 20;
    bool muted = false;
    int mode = 0;
    int path = 1;
    std::vector<std::string> calls;
    std::vector<DWORD> callThreads;

    int Level() const override { return level; }
    bool Muted() const override { return muted; }
    int OutputMode() const override { return mode; }
    int OutputPath() const override { return path; }
    void ApplyLevel(int newLevel, bool save) override {
        Record("ApplyLevel " + std::to_string(newLevel) + (save ? " save" : ""));
        level = newLevel;
    }
    void SetMuteAndLevel(bool mute, int newLevel) override {
        Record("SetMuteAndLevel " + std::to_string(mute) + " " + std::to_string(newLevel));
        muted = mute;
        level = newLevel;
    }
    void StepVolume(int step) override {
        Record("StepVolume " + std::to_string(step));
        level = std::max(0, std::min(40, level + step));
    }
    void SetOutputMode(int button) override {
        Record("SetOutputMode " + std::to_string(button));
        mode = button == 2 ? 1 : button == 3 ? 2 : 0;
    }

private:
    void Record(std::string call) {
        calls.push_back(std::move(call));
        callThreads.push_back(GetCurrentThreadId());
    }
};

// Timers that only record: a test fires one by sending WM_TIMER.
class RecordingTimers : public PopupTimers {
public:
    void Set(HWND window, UINT_PTR id, UINT periodMs) override {
        running[{window, id}] = periodMs;
        log.push_back("set " + std::to_string(id) + " " + std::to_string(periodMs));
    }
    void Kill(HWND window, UINT_PTR id) override {
        running.erase({window, id});
        log.push_back("kill " + std::to_string(id));
    }
    // The period of a running timer, 0 when it is not running.
    UINT Period(HWND window, UINT_PTR id) const {
        auto found = running.find({window, id});
        return found == running.end() ? 0 : found->second;
    }

    std::map<std::pair<HWND, UINT_PTR>, UINT> running;
    std::vector<std::string> log;
};

// A device with the shell's language library and a fresh state record.
class PopupDevice : public shelltest::ShellDevice {
protected:
    void SetUp() override {
        ShellDevice::SetUp();
        ASSERT_NE(CreateShellState(), nullptr);
        ASSERT_TRUE(LoadLanguageLibrary());
    }
    void TearDown() override {
        Pump();
        ShellStrings().Unload();
        DestroyShellState();
        ShellDevice::TearDown();
    }

    // Dispatches every message queued for this thread.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    static HINSTANCE Instance() { return GetModuleHandleW(nullptr); }
};

using nemar::testing::MemoryPicture;

inline LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

}  // namespace popuptest
