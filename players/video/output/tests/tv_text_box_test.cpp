// Where the TV pages' two text boxes go on the video: margins of 1/18 of the video (halved on
// HDMI pages), one line of h / 18, the message in the right quarter and the file name before it.
#include "output/tv_text_box.h"

#include <gtest/gtest.h>

namespace cinora {
namespace {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(TvTextBoxes, Geometry) {
    struct Case {
        const char* name;
        OutputVideoRect video;
        bool hdmi;
        RECT message, fileName;
    };
    const Case cases[] = {
        {"NTSC area 40 wide margins", {40, 0, 640, 480}, false, {485, 26, 645, 52}, {75, 26, 485, 52}},
        {"PAL", {0, 0, 720, 576}, false, {500, 32, 680, 64}, {40, 32, 500, 64}},
        {"HDMI 720 halves the margins", {0, 0, 1280, 720}, true, {925, 20, 1245, 60}, {35, 20, 925, 60}},
        {"HDMI 1080 letterboxed", {0, 132, 1920, 816}, true, {1387, 154, 1867, 199}, {53, 154, 1387, 199}},
    };
    for (const Case& c : cases) {
        const RECT message = TvMessageBox(c.video, c.hdmi);
        const RECT name = TvFileNameBox(c.video, c.hdmi);
        EXPECT_TRUE(Same(message, c.message))
            << c.name << ": message " << message.left << "," << message.top << " "
            << message.right << "," << message.bottom;
        EXPECT_TRUE(Same(name, c.fileName))
            << c.name << ": name " << name.left << "," << name.top << " " << name.right << ","
            << name.bottom;
    }
}

}  // namespace
}  // namespace cinora
