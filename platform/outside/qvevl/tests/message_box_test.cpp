// The framework's message box: its time-out answers 0, a tap or a key answers the button.
#include "qvevl/afk.h"
#include "timed_message_box.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>

#include <windows.h>

#include <thread>

namespace {

// Runs the message box modally on the test thread while a helper thread finds its window and posts
// the answer. AnswerWith comes before MessageBoxW, because that call returns only once the box has
// been answered or has timed out. A test that answers more than once joins m_answerer in between,
// and TearDown joins the last one.
class MessageBoxTest : public nemar::testing::DeviceTest {
protected:
    // Answers the box from another thread, as the user would, once it is up.
    void AnswerWith(std::function<void(HWND box)> answer) {
        // Assigning to a std::thread that is still joinable ends the program, so the previous
        // answerer has to be joined first.
        m_answerer = std::thread([answer] {
            HWND box = nullptr;
            if (nemar::testing::Eventually([&] {
                    box = FindWindowW(qvevl::kMessageBoxClass, nullptr);
                    return box != nullptr;
                }))
                answer(box);
        });
    }
    void TearDown() override {
        if (m_answerer.joinable())
            m_answerer.join();
        DeviceTest::TearDown();
    }
    AFK m_app{24};
    std::thread m_answerer;
};

LPARAM CentreOf(const Rect& r) {
    return MAKELPARAM(r.GetX() + r.GetWidth() / 2, r.GetY() + r.GetHeight() / 2);
}

TEST_F(MessageBoxTest, ATimedOutBoxAnswersZero) {
    EXPECT_EQ(m_app.MessageBoxW(u"저장할까요?", u"메모장", MB_YESNO, 20), 0);
    EXPECT_EQ(FindWindowW(qvevl::kMessageBoxClass, nullptr), nullptr);
}

TEST_F(MessageBoxTest, ATappedButtonIsTheAnswer) {
    struct Case {
        UINT flags;
        int button;
        int expected;
    };
    const Case kCases[] = {{MB_YESNO, 0, IDYES}, {MB_YESNO, 1, IDNO}, {MB_OK, 0, IDOK},
                           {MB_YESNOCANCEL, 2, IDCANCEL}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.flags << " button " << c.button);
        // For button 1 of two, the row is 236 wide and starts at 92, so the button's left is 218,
        // its top 146 and the tap lands on (273, 166).
        LPARAM at = CentreOf(qvevl::ButtonRect(c.button, qvevl::ButtonCount(c.flags)));
        AnswerWith([at](HWND box) {
            PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(box, WM_LBUTTONUP, 0, at);
        });
        // MB_ICONHAND lies outside the four bits that choose the buttons, so it must not change
        // the answer.
        EXPECT_EQ(m_app.MessageBoxW(u"text", u"caption", c.flags | MB_ICONHAND, 60'000),
                  c.expected);
        m_answerer.join();
    }
}

TEST_F(MessageBoxTest, EnterTakesTheFirstButtonAndEscapeTheLast) {
    AnswerWith([](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0); });
    // Time-out 0 sets no timer; only the posted key ends this box.
    EXPECT_EQ(m_app.MessageBoxW(u"text", u"caption", MB_YESNO, 0), IDYES);
    m_answerer.join();
    AnswerWith([](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0); });
    EXPECT_EQ(m_app.MessageBoxW(u"text", u"caption", MB_OKCANCEL, 0), IDCANCEL);
}

}  // namespace
