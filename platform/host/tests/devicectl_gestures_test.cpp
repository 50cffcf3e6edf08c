// devicectl's gestures and typing end to end: a drag reaches the program under its first point
// as a button-down, the moves along the line and a button-up, in the window's client
// coordinates, and stays with that window wherever the finger goes; typed text reaches the
// focus window as key presses and characters, also beyond ASCII.
#include <nemar/testing/device_test.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/window_peer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nemar::testing::DevicectlDrag;
using nemar::testing::DevicectlType;
using nemar::testing::PeerProcess;
using nemar::testing::ProgramResult;
using nemar::testing::RunDevicectl;
using DevicectlGestures = nemar::testing::DeviceTest;

TEST_F(DevicectlGestures, DragGoesDownMovesAlongTheLineAndUpInTheWindowThatTookTheDown) {
    PeerProcess red("NemarPeer", "red");
    PeerProcess blue("NemarPeerTwo", "blue");
    red.Command("show 100 50 300 200 ff0000");  // (100,50)-(400,250)
    ASSERT_EQ(red.ReadLine(), "shown");
    blue.Command("show 450 50 300 200 0000ff");  // (450,50)-(750,250)
    ASSERT_EQ(blue.ReadLine(), "shown");

    // From red into blue in five steps of (90, 10): red keeps the whole touch, also past its
    // right edge, in its own client coordinates.
    ProgramResult drag = DevicectlDrag(Root(), {150, 100}, {600, 150}, 0, 5);
    ASSERT_EQ(drag.exitCode, 0) << drag.output;
    const char* const kRedSees[] = {"down 50 50",  "move 140 60",  "move 230 70", "move 320 80",
                                    "move 410 90", "move 500 100", "up 500 100"};
    for (const char* line : kRedSees)
        EXPECT_EQ(red.ReadLine(), line);

    // Blue saw none of it: its first report is the tap that follows.
    ASSERT_EQ(RunDevicectl(Root(), {"tap", "460", "60"}).exitCode, 0);
    EXPECT_EQ(blue.ReadLine(), "down 10 10");
    EXPECT_EQ(blue.ReadLine(), "up 10 10");

    // A double tap is two taps at once.
    ASSERT_EQ(RunDevicectl(Root(), {"tap", "470", "70", "--double"}).exitCode, 0);
    for (const char* line : {"down 20 20", "up 20 20", "down 20 20", "up 20 20"})
        EXPECT_EQ(blue.ReadLine(), line);
}

TEST_F(DevicectlGestures, PointsOffThePanelAndBadOptionsAreRefused) {
    const std::vector<std::string> kRefused[] = {
        {"tap", "800", "10"},
        {"tap", "10", "-1"},
        {"tap", "10", "480"},
        {"tap", "10", "10", "--triple"},
        {"tap", "10", "10", "--double", "x"},
        {"drag", "0", "0", "800", "10"},
        {"drag", "-1", "0", "10", "10"},
        {"drag", "0", "0", "10", "480"},
        {"drag", "0", "0", "10", "10", "--steps", "0"},
        {"drag", "0", "0", "10", "10", "--ms", "-5"},
        {"drag", "0", "0", "10", "10", "--ms"},
        {"drag", "0", "0", "10", "10", "--speed", "3"},
        {"drag", "0", "0", "10"},
        {"drag", "0", "0", "10", "1O"},
    };
    for (const auto& arguments : kRefused) {
        std::string row;
        for (const std::string& a : arguments)
            row += a + " ";
        SCOPED_TRACE(row);
        ProgramResult result = RunDevicectl(Root(), arguments);
        EXPECT_EQ(result.exitCode, 1) << result.output;
    }
    // The panel's last pixel is on it.
    EXPECT_EQ(RunDevicectl(Root(), {"drag", "799", "479", "0", "0", "--ms", "0"}).exitCode, 0);
}

// The peer's edit control's text once it equals `expected`, or its last answer after the wait.
std::string EditTextBecomes(PeerProcess& peer, const std::string& expected) {
    std::string last;
    nemar::testing::Eventually([&] {
        peer.Command("text");
        last = peer.ReadLine();
        return last == "text " + expected;
    });
    return last;
}

TEST_F(DevicectlGestures, TypedTextReachesTheFocusedEditControlBeyondAscii) {
    PeerProcess peer("NemarPeer", "typing");
    peer.Command("show 100 50 300 40 ffffff");
    ASSERT_EQ(peer.ReadLine(), "shown");
    peer.Command("edit");
    ASSERT_EQ(peer.ReadLine(), "edited");

    // Shifted and plain keys, punctuation, Latin-1, Hangul and a character beyond the BMP (two
    // packets, one per UTF-16 unit).
    const std::string kText = "Hi, été? 한글 \xF0\x9F\x98\x80 a*b";
    ProgramResult typed = DevicectlType(Root(), kText);
    ASSERT_EQ(typed.exitCode, 0) << typed.output;
    EXPECT_EQ(EditTextBecomes(peer, kText), "text " + kText);

    // A text with a character no key types is refused whole: nothing of it arrives.
    const char* const kRefused[] = {"ab\x01", "x\tY\x7F", "\xFF", "\xC2\x85"};
    for (const char* text : kRefused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DevicectlType(Root(), text).exitCode, 1);
    }
    ASSERT_EQ(DevicectlType(Root(), "!").exitCode, 0);
    EXPECT_EQ(EditTextBecomes(peer, kText + "!"), "text " + kText + "!");
}

TEST_F(DevicectlGestures, TypingGivesKeyDownCharacterAndKeyUpAsTheKeyboardDoes) {
    PeerProcess peer("NemarPeer", "keys");
    peer.Command("show 100 50 300 40 ffffff");  // its own window has the focus
    ASSERT_EQ(peer.ReadLine(), "shown");
    ASSERT_EQ(DevicectlType(Root(), "Aé").exitCode, 0);

    // A character is posted as its key-down is translated, so it may come after the key-up
    // that was already waiting: the keys and the characters are each compared in order.
    std::vector<std::string> keys, characters;
    for (int i = 0; i < 8; ++i) {
        std::string line = peer.ReadLine();
        (line.rfind("char ", 0) == 0 ? characters : keys).push_back(line);
    }
    const std::vector<std::string> kKeys = {"keydown 16", "keydown 65",  "keyup 65",
                                            "keyup 16",   "keydown 231", "keyup 231"};
    EXPECT_EQ(keys, kKeys);
    EXPECT_EQ(characters, (std::vector<std::string>{"char 65", "char 233"}));
}

}  // namespace
