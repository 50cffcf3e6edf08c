// The language-library holder and the message-box holders on a device root that carries the
// built stand-ins, as a program of the set uses them.
#include "device/language_strings.h"
#include "device/message_box.h"
#include "device/registry_helpers.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

class LanguageAndMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path image = fs::path(std::getenv("NEMAR_IMAGE_DIR")) / "Program Files" / "NemarApp";
        fs::path target = fs::path(m_root.Path()) / "Program Files" / "NemarApp";
        fs::create_directories(target);
        for (const char* name : {"NM_RSCENG.dll", "NM_RSCKOR.dll", "NM_MSGBOX.dll"}) {
            fs::copy_file(image / name, target / name);
        }
        // Programs load the box library by its bare name from \Windows, and by full path.
        fs::create_directories(fs::path(m_root.Path()) / "Windows");
        fs::copy_file(image / "NM_MSGBOX.dll",
                      fs::path(m_root.Path()) / "Windows" / "NM_MSGBOX.dll");
    }

    nemar::testing::TempDeviceRoot m_root;
};

TEST_F(LanguageAndMessageTest, StringDllLoadsByLanguage) {
    StringDll strings;
    ASSERT_TRUE(strings.Load(9, 1));
    EXPECT_EQ(strings.Primary(), 9);
    EXPECT_EQ(strings.Sub(), 1);
    EXPECT_EQ(std::u16string(strings.GetString(0)), u"English");

    ASSERT_TRUE(strings.Load(18, 1));  // the English library is freed first
    EXPECT_EQ(strings.Primary(), 18);
    EXPECT_EQ(std::u16string(strings.GetString(0)), u"\uD55C\uAD6D\uC5B4");

    EXPECT_FALSE(strings.Load(12, 1));  // French: no library
    EXPECT_EQ(strings.GetString(0), nullptr);
    EXPECT_FALSE(strings.Unload());
    EXPECT_FALSE(strings.Load(7, 1));  // German is not on this device
}

TEST_F(LanguageAndMessageTest, ShowingReplacesABoxStillUp) {
    LoadMsgBoxDll();
    ASSERT_NE(g_msgBoxHolder, nullptr);
    ASSERT_NE(g_msgBoxHolder->msgBox, nullptr);

    // The first box times out; it also registers the library's box class.
    EXPECT_EQ(NM_ShowMsgBox(nullptr, u"First.", 49, 50, 0, 0), 0);
    // A box left up: a window of the box class, without a loop of its own.
    HWND old = CreateWindowExW(0, kMessageBoxClass, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(NM_ShowMsgBox(nullptr, u"Saved.", 49, 100, 0, 0), 0);  // timed out
    EXPECT_FALSE(IsWindow(old));
    FreeMsgBoxDll();
    EXPECT_EQ(g_msgBoxHolder, nullptr);
    EXPECT_EQ(NM_ShowMsgBox(nullptr, u"x", 49, 100, 0, 0), -1);
}

// A program's exit can run inside a box's own message loop (the shell asks it to end while a box
// is up): each box library is freed once the box has returned, never under its running code.
void (*g_freeDuringBox)() = nullptr;

TEST_F(LanguageAndMessageTest, AnExitDuringABoxFreesTheLibraryAfterTheBoxReturns) {
    struct Library {
        const char* name;
        void (*load)();
        void (*free)();
        int (*show)();
    };
    const Library kLibraries[] = {
        {"by bare name", LoadMsgBoxDll, FreeMsgBoxDll,
         [] { return NM_ShowMsgBox(nullptr, u"Exiting.", 49, 100, 0, 0); }},
        {"by full path", [] { LoadMsgBoxLibrary(); }, FreeMsgBoxLibrary,
         [] { return ShowMsgBox(u"Exiting.", 49, 100); }},
    };
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) -> LRESULT {
        if (message != WM_APP)
            return DefWindowProcW(window, message, wParam, lParam);
        g_freeDuringBox();
        return 0;
    };
    windowClass.lpszClassName = u"ExitDuringABox";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, u"ExitDuringABox", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    for (const Library& library : kLibraries) {
        SCOPED_TRACE(library.name);
        library.load();
        g_freeDuringBox = library.free;
        PostMessageW(window, WM_APP, 0, 0);  // taken by the box's loop
        EXPECT_EQ(library.show(), 0) << "the box timed out and returned";
        EXPECT_EQ(library.show(), -1) << "the library went when the box returned";
    }
    DestroyWindow(window);
}

TEST_F(LanguageAndMessageTest, StandardMessagesAndTheSingleInstanceGuard) {
    StringDll strings;
    ASSERT_TRUE(strings.Load(9, 0));
    ASSERT_TRUE(LoadMsgBoxLibrary());
    EXPECT_EQ(ShowStandardMessage(3, nullptr, strings), -1);

    EXPECT_TRUE(CheckSingleInstance(u"MUTEX_LANGUAGE_TEST"));
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"language", 9);
    std::thread closer([] {
        for (int i = 0; i < 300 && CallCloseMsgBox() != 1; ++i)
            Sleep(10);
    });
    EXPECT_FALSE(CheckSingleInstance(u"MUTEX_LANGUAGE_TEST"));  // shows string 239, closed early
    closer.join();
    FreeMsgBoxLibrary();
    EXPECT_EQ(CallCloseMsgBox(), -1);
}

TEST_F(LanguageAndMessageTest, ShowMsgBoxNeedsTheLoadedLibrary) {
    EXPECT_EQ(ShowMsgBox(u"Not shown.", 49, 50), -1);  // nothing loaded: nothing shown
    ASSERT_TRUE(LoadMsgBoxLibrary());
    EXPECT_EQ(ShowMsgBox(u"Shown.", 49, 50), 0);  // the box timed out
    FreeMsgBoxLibrary();
    EXPECT_EQ(ShowMsgBox(u"Not shown.", 49, 50), -1);
}

}  // namespace
