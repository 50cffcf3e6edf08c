// The document list and the file chooser: page and half kept with each recent document, the
// frame reopening the newest at start (or not), and the chooser's filter and three answers.
#include "file_chooser.h"
#include "frame_end.h"
#include "qvevl/afk.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Each test drives a whole frame through its message queue and compares what DocumentApp recorded
// or the chooser answered. Start builds and opens a frame, Pump runs the queue until a marker has
// reached Hook, and Stop ends the frame. The document list outlives a frame within one test, so a
// second Start sees what the first one saved. Stop has to come before the next Start, because it
// also takes the quit message off the thread's queue. Taps for the chooser are posted before
// QueryFilePath is called, since that call returns only once the chooser has its answer.
constexpr UINT kMarker = WM_APP + 12;

struct Opened {
    std::u16string path;
    DWORD page, half;
    bool operator==(const Opened&) const = default;
};

class DocumentApp : public AFK {
public:
    DocumentApp() : AFK(24) {}
    // Loading is switched off here, while the window is being created, so the setting stands
    // before Pump runs the queue. The 1 lets the start go on.
    int OnCreate(HWND window) override {
        AFK::OnCreate(window);
        if (!loadAtStart)
            EnableInitalLoading(0);
        return 1;
    }
    int OnOpenDocument(const WCHAR* path, DWORD page, DWORD half) override {
        // Storing the path as a u16string copies it, so the record does not depend on the caller's
        // buffer.
        opened.push_back({path, page, half});
        return 1;
    }
    int IsValidExtention(const WCHAR* extension) override {
        // The comparison ignores case, which is why b.DMO counts as a document; the extension
        // comes without its dot.
        return _wcsicmp(extension, u"dmo") == 0;
    }
    const WCHAR* GetDefaultPath() override { return u"\\NAND\\docs"; }
    // OnCreate reads this, so Start sets it before InitInstance.
    bool loadAtStart = true;
    std::vector<Opened> opened;
};

bool g_marker = false;

LONG Hook(HWND, UINT message, WPARAM, LPARAM) {
    if (message == kMarker)
        g_marker = true;
    return 1;
}

class DocumentsTest : public nemar::testing::DeviceTest {
protected:
    // CreateDirectoryW makes one level at a time, so parents come first. Its results are ignored
    // because a folder that already exists is fine.
    void SetUp() override {
        DeviceTest::SetUp();
        CreateDirectoryW(u"\\NAND", nullptr);
        CreateDirectoryW(u"\\NAND\\docs", nullptr);
        CreateDirectoryW(u"\\NAND\\docs\\sub", nullptr);
        for (const WCHAR* name : {u"\\NAND\\docs\\b.DMO", u"\\NAND\\docs\\a.dmo",
                                  u"\\NAND\\docs\\notes.txt", u"\\NAND\\docs\\sub\\c.dmo"}) {
            HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            CloseHandle(file);
        }
    }
    std::unique_ptr<DocumentApp> Start(bool loadAtStart) {
        auto app = std::make_unique<DocumentApp>();
        app->loadAtStart = loadAtStart;
        EXPECT_TRUE(app->InitApp(GetModuleHandleW(nullptr), u"", u"doctest", 0, 0, 0));
        EXPECT_TRUE(app->InitInstance(nullptr, WS_VISIBLE, 24, 0, Hook, 0,
                                      Rect(int(0x80000000u), 0, int(0x80000000u), 0)));
        return app;
    }
    // Posted messages come out in order, so once the marker is seen everything posted before it
    // has been dispatched. The flag is cleared first, or a true left by an earlier call would end
    // the wait.
    void Pump(HWND window) {
        g_marker = false;
        PostMessageW(window, kMarker, 0, 0);
        ASSERT_TRUE(nemar::testing::Eventually([&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            return g_marker;
        }));
    }
    // The frame is ended while the object still exists, because destroying the window calls back
    // into it.
    void Stop(std::unique_ptr<DocumentApp>& app) {
        qvevl_test::EndFrame(*app);
        app.reset();
    }
    // Aims 10 pixels below the row's top edge: row 0 is hit at kHeaderHeight + 10. The tap is only
    // queued and takes effect when a message loop runs.
    void TapRow(HWND window, int row) {
        LPARAM at = MAKELPARAM(
            100, qvevl::FileChooser::kHeaderHeight + row * qvevl::FileChooser::kRowHeight + 10);
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(window, WM_LBUTTONUP, 0, at);
    }
};

TEST_F(DocumentsTest, TheNewestDocumentReopensAtItsPageAndHalfUnlessTheToolSaysNo) {
    auto app = Start(true);
    Pump(app->GetWindow());
    EXPECT_TRUE(app->opened.empty()) << "an empty list opens nothing";
    EXPECT_EQ(app->IsEmptyDocumentList(), 1);
    app->SetMRU(u"\\NAND\\docs\\a.dmo");
    app->SetMRU(u"\\NAND\\docs\\b.DMO");
    app->SetMRU(u"\\NAND\\docs\\A.DMO");  // the same file again: it moves up with its values
    // The list is now A.DMO, b.DMO: adding a.dmo under another case moved the old entry to the
    // front instead of making a third.
    EXPECT_EQ(app->FindPlayListItem(u"\\NAND\\docs\\b.dmo"), 1);
    EXPECT_EQ(app->FindPlayListItem(u"\\NAND\\docs\\gone.dmo"), -1);
    EXPECT_TRUE(app->SetPlayListItemParam(0, 7, 1));
    // Two entries have indices 0 and 1, so index 2 is refused.
    EXPECT_FALSE(app->SetPlayListItemParam(2, 1, 1));
    Stop(app);

    app = Start(true);
    EXPECT_EQ(app->IsEmptyDocumentList(), 0);
    Pump(app->GetWindow());
    // The reopened path has the spelling of the last SetMRU, with the 7 and 1 stored before the
    // restart.
    EXPECT_EQ(app->opened, (std::vector<Opened>{{u"\\NAND\\docs\\A.DMO", 7, 1}}));
    Stop(app);

    app = Start(false);
    Pump(app->GetWindow());
    EXPECT_TRUE(app->opened.empty());
    Stop(app);

    // A newest file that is gone is not offered to the tool.
    app = Start(true);
    // SetMRU takes a path that was never created. At the next start the older documents still
    // exist, yet none is opened in its place.
    app->SetMRU(u"\\NAND\\docs\\gone.dmo");
    Stop(app);
    app = Start(true);
    Pump(app->GetWindow());
    EXPECT_TRUE(app->opened.empty());
    Stop(app);
}

TEST_F(DocumentsTest, TheChooserListsFoldersAndAcceptedFilesAndGivesItsThreeAnswers) {
    auto app = Start(false);
    {
        qvevl::FileChooser chooser(app->GetManager(), u"t", u"\\NAND\\docs",
                                   [&](const WCHAR* e) { return app->IsValidExtention(e) != 0; });
        // The parent comes first, then folders, then files sorted without regard to case;
        // notes.txt fails the filter.
        EXPECT_EQ(chooser.RowNames(),
                  (std::vector<std::u16string>{u"..", u"sub", u"a.dmo", u"b.DMO"}));
    }
    WCHAR path[MAX_PATH] = u"unchanged";
    struct Case {
        const char* name;
        std::function<void()> act;
        int answer;
        const WCHAR* path;
    };
    HWND window = app->GetWindow();
    const Case kCases[] = {
        {"Escape cancels", [&] { PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0); }, 1,
         u"unchanged"},
        {"into sub, choose c.dmo",
         [&] {
             // The first tap opens sub, whose rows are ".." and c.dmo, so the same row 1 then
             // means c.dmo.
             TapRow(window, 1);
             TapRow(window, 1);
         },
         0, u"\\NAND\\docs\\sub\\c.dmo"},
        // The chooser starts where the last choice was made; up and choose a.dmo.
        {"up, then a.dmo",
         [&] {
             TapRow(window, 0);
             TapRow(window, 2);
         },
         0, u"\\NAND\\docs\\a.dmo"},
    };
    // The order of the cases matters: the third starts in sub only because the second chose a file
    // there. The path buffer is carried over as well.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(app->QueryFilePath(path, MAX_PATH, nullptr, 1, 0), c.answer);
        EXPECT_EQ(std::u16string(path), c.path);
    }
    // The open document chosen again: nothing to do, the buffer untouched.
    app->SetMRU(u"\\NAND\\docs\\a.dmo");
    TapRow(window, 2);
    // Five characters: the four letters and the terminator.
    std::char_traits<char16_t>::copy(path, u"kept", 5);
    EXPECT_EQ(app->QueryFilePath(path, MAX_PATH, nullptr, 1, 0), 2);
    EXPECT_EQ(std::u16string(path), u"kept");
    // A buffer too small for the path is a cancel, never a cut path.
    TapRow(window, 3);
    // The path of b.DMO has 16 characters and needs 17 with its terminator, so 8 cannot hold it.
    WCHAR tiny[8] = u"";
    EXPECT_EQ(app->QueryFilePath(tiny, 8, nullptr, 1, 0), 1);
    EXPECT_EQ(std::u16string(tiny), u"");
    Stop(app);
}

}  // namespace
