// The view on a device with a stand-in host window: files it opens (empty, binary, missing),
// paging back to where the reader was, the deferred work it posts and takes back, and
// auto-scroll ending with 3225.
#include "text_view.h"

#include <nm_textview.h>

#include <nemar/testing.h>
#include <nemar/testing/dib_dc.h>
#include <nemar/testing/recording_window.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nm_textview {
namespace {

// Plays the host for a TextView: messages go straight to the view's WndProc, while whatever the
// view posts lands in a recording window and is handed back by HandBackWork.
class TextViewTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The window comes first because the view posts its work only once WM_CREATE has given it
        // a host.
        m_host = std::make_unique<nemar::testing::RecordingWindow>(u"TextHostStandIn");
        ASSERT_NE(m_host->Hwnd(), nullptr);
        CreateDirectoryW(u"\\NAND", nullptr);
        m_view = std::make_unique<TextView>();
        m_view->WndProc(m_host->Hwnd(), WM_CREATE, 0, 0);
        m_view->SetPlace({55, 0, 445, 448}, false);
        // Drains the work SetPlace just posted, so each test starts with none pending.
        HandBackWork();
    }
    void TearDown() override {
        // WM_DESTROY goes in while the window still exists, so the view can kill its timer there
        // and forget the host before either object is freed.
        m_view->WndProc(m_host->Hwnd(), WM_DESTROY, 0, 0);
        m_view.reset();
        m_host.reset();
        DeviceTest::TearDown();
    }

    // Replaces a file of the same name left by an earlier test. The handle shares nothing, so it
    // has to be closed before the view can open the path.
    std::u16string File(const std::u16string& name, const std::string& bytes) {
        std::u16string path = u"\\NAND\\" + name;
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        return path;
    }

    // Dispatches what reached the host and hands the view's own work back, as a host does;
    // the number of 3224s handed back.
    int HandBackWork() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        int handed = 0;
        // Recorded WM_TIMER messages are not passed on, so the view's real timer cannot add ticks
        // to those a test sends itself.
        for (const auto& r : m_host->Log().Take()) {
            if (r.message == kTextViewWork) {
                m_view->WndProc(m_host->Hwnd(), r.message, r.wParam, r.lParam);
                ++handed;
            }
            if (r.message == kTextViewScrollEnded)
                ++m_scrollEnds;
        }
        return handed;
    }

    // Gives 10290 bytes of ASCII in 400 paragraphs, enough for many pages, with one byte per
    // character.
    std::string LongText() {
        std::string text;
        for (int i = 0; i < 400; ++i)
            text += "Line " + std::to_string(i) + " of a long story.\n";
        return text;
    }

    std::unique_ptr<nemar::testing::RecordingWindow> m_host;
    std::unique_ptr<TextView> m_view;
    int m_scrollEnds = 0;
};

TEST_F(TextViewTest, PageDownThenUpReturnsToTheSameOffset) {
    ASSERT_TRUE(m_view->Open(File(u"story.txt", LongText())));
    DWORD start = m_view->Offset();
    ASSERT_TRUE(m_view->PageDown());
    DWORD second = m_view->Offset();
    ASSERT_TRUE(m_view->PageDown());
    EXPECT_TRUE(m_view->PageUp());
    EXPECT_EQ(m_view->Offset(), second);
    EXPECT_TRUE(m_view->PageUp());
    EXPECT_EQ(m_view->Offset(), start);
    // The stack is empty and the text's start is shown, so PreviousPage gives the same offset and
    // PageUp reports no move.
    EXPECT_FALSE(m_view->PageUp());

    // After a jump, paging back is laid out backwards and meets the pages forward again.
    m_view->SetOffset(second);
    ASSERT_TRUE(m_view->PageDown());
    m_view->SetOffset(m_view->Offset());
    EXPECT_TRUE(m_view->PageUp());
    EXPECT_EQ(m_view->Offset(), second);
}

TEST_F(TextViewTest, EmptyBinaryAndMissingFiles) {
    EXPECT_FALSE(m_view->Open(u"\\NAND\\missing.txt"));
    // A folder cannot be opened by a plain CreateFileW, so it fails as the missing file does.
    EXPECT_FALSE(m_view->Open(u"\\NAND"));
    EXPECT_EQ(m_view->File(), nullptr);

    // An empty file still opens: it counts as valid UTF-8, lays out no lines, and Paint fills only
    // the background.
    ASSERT_TRUE(m_view->Open(File(u"empty.txt", "")));
    EXPECT_FALSE(m_view->PageDown());
    EXPECT_FALSE(m_view->PageUp());
    nemar::testing::DibDc canvas(800, 480, 0x123456);
    EXPECT_TRUE(m_view->Paint(canvas.Dc(), nullptr));

    std::string binary;
    // 7919 is odd, so each run of 256 bytes holds every byte value once. The second byte, 0xEF, is
    // followed by 0xDE, which is not valid UTF-8, so the file is read in the ANSI code page.
    for (int i = 0; i < 20000; ++i)
        binary.push_back(static_cast<char>((i * 7919) % 256));
    ASSERT_TRUE(m_view->Open(File(u"data.bin", binary)));
    EXPECT_TRUE(m_view->Paint(canvas.Dc(), nullptr));
    int pages = 0;
    // The limit turns paging that fails to reach an end into a failed check instead of a hang.
    while (m_view->PageDown() && pages < 1000)
        ++pages;
    EXPECT_GT(pages, 2);
    EXPECT_LT(pages, 1000);
    EXPECT_LE(m_view->Offset(), binary.size());
    while (m_view->PageUp()) {
    }
    EXPECT_EQ(m_view->Offset(), 0u);
}

TEST_F(TextViewTest, SettingsChangesPostOneWorkItemThatTheHostHandsBack) {
    ASSERT_TRUE(m_view->Open(File(u"story.txt", LongText())));
    int before = m_view->LinesPerPage();
    // The null face keeps the current one, and 7 picks the largest step, 32 pixels.
    m_view->SetFont(nullptr, 7, false);
    m_view->SetPlace({0, 0, 800, 480}, true);
    m_view->Relayout();
    EXPECT_EQ(HandBackWork(), 1);
    // The place also grew from 448 to 480 pixels, so the old count is scaled first: 18 lines
    // before would allow at most 19 now.
    EXPECT_LT(m_view->LinesPerPage(), before * 480 / 448 + 1) << "a larger font, fewer lines";
}

TEST_F(TextViewTest, AutoscrollStopsAtTheEndWith3225) {
    ASSERT_TRUE(m_view->Open(File(u"story.txt", LongText())));
    m_view->SetAutoscrollPeriod(100);
    m_view->SetAutoscroll(true);
    int ticks = 0;
    while (m_scrollEnds == 0 && ticks < 500) {
        // Sends the tick directly, so the test does not wait for the 100 ms timer.
        m_view->WndProc(m_host->Hwnd(), WM_TIMER, kAutoscrollTimer, 0);
        HandBackWork();
        ++ticks;
    }
    EXPECT_EQ(m_scrollEnds, 1);
    EXPECT_GT(ticks, 5);
    EXPECT_FALSE(m_view->PageDown()) << "the last page is shown";
    m_view->WndProc(m_host->Hwnd(), WM_TIMER, kAutoscrollTimer, 0);
    HandBackWork();
    EXPECT_EQ(m_scrollEnds, 1) << "a tick queued before the stop does nothing";
}

}  // namespace
}  // namespace nm_textview
