// The fixture of the list's tests: a device, a stand-in host window that records what the list
// posts to it, the provider object whose question the test answers, and helpers that lay
// files and folders on the device.
#pragma once

#include "provider_object.h"

#include <nemar/testing.h>
#include <nemar/testing/recording_window.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nm_list::testing {

class ListHostTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_host = std::make_unique<nemar::testing::RecordingWindow>(u"ListHostStandIn");
        ASSERT_NE(m_host->Hwnd(), nullptr);
        m_provider = std::make_unique<ListProviderObject>([this](HWND, const WCHAR* question) {
            m_questions.push_back(question);
            return m_answer;
        });
        Folder(u"\\NAND\\Media");
    }
    void TearDown() override {
        m_provider.reset();
        m_host.reset();
        DeviceTest::TearDown();
    }

    // Makes a file (and its folders) with these bytes.
    void File(const std::u16string& path, const std::string& bytes = "x") {
        Folder(ParentOf(path));
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    void Folder(const std::u16string& path) {
        if (path == u"\\" || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return;
        Folder(ParentOf(path));
        CreateDirectoryW(path.c_str(), nullptr);
    }
    static bool Exists(const std::u16string& path) {
        return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Creates the lists on the stand-in host.
    void Create(std::vector<NMListDesc> lists) {
        ASSERT_NE(
            m_provider->Create(m_host->Hwnd(), static_cast<int>(lists.size()), 0, lists.data()), 0);
        Posts();
    }
    NMListProvider& List() { return *m_provider; }

    // The list's notices (2025, 2125, 2126, 2127) that reached the host since the last call,
    // as (message, wParam) pairs.
    std::vector<std::pair<UINT, WPARAM>> Posts() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        std::vector<std::pair<UINT, WPARAM>> posts;
        for (const auto& r : m_host->Log().Take())
            if (r.message >= 2000 && r.message < 3000)
                posts.emplace_back(r.message, r.wParam);
        return posts;
    }

    // The shown names of a list, in order.
    std::vector<std::u16string> Names(int list = 0) {
        std::vector<std::u16string> names;
        NMListItem item;
        for (int i = 0; i < List().GetCount(list); ++i) {
            EXPECT_NE(List().GetItem(list, i, &item), 0);
            names.push_back(item.name);
        }
        return names;
    }
    std::u16string CurrentPath(int list = 0) {
        NMListItem item{};
        return List().GetCurrentItem(list, &item) ? item.path : u"";
    }
    std::u16string Folder0() {
        const WCHAR* folder = List().GetFolder(0);
        return folder ? folder : u"(null)";
    }

    // A tap at a point of the host window, as the host passes it on.
    void Tap(int x, int y) {
        LPARAM at = MAKELPARAM(x, y);
        List().WndProc(m_host->Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        List().WndProc(m_host->Hwnd(), WM_LBUTTONUP, 0, at);
    }

    std::unique_ptr<nemar::testing::RecordingWindow> m_host;
    std::unique_ptr<ListProviderObject> m_provider;
    std::vector<std::u16string> m_questions;
    bool m_answer = true;
};

// The y of the middle of a row of a panel placed at y 0.
inline int RowY(int row) {
    return kTitleHeight + row * kRowHeight + kRowHeight / 2;
}
inline constexpr int kPanelX = 500;  // inside the panel at its usual place, x 445..745

}  // namespace nm_list::testing
