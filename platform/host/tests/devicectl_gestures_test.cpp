// devicectl's gestures end to end: a drag reaches the program under its first point as a
// button-down, the moves along the line and a button-up, in the window's client coordinates,
// and stays with that window wherever the finger goes.
#include <nemar/testing/device_test.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/window_peer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nemar::testing::DevicectlDrag;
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
}

TEST_F(DevicectlGestures, PointsOffThePanelAndBadOptionsAreRefused) {
    const std::vector<std::string> kRefused[] = {
        {"tap", "800", "10"},
        {"tap", "10", "-1"},
        {"tap", "10", "480"},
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

}  // namespace
