// The pop-up's place, buttons, font face and the action of each choice.
#include "power_choice.h"
#include "powerdown_layout.h"

#include <nemar/device_registry.h>
#include <nemar/testing.h>

#include <gtest/gtest.h>

namespace powerdown {
namespace {

// Checks the parts of the pop-up that need no window: its position, the button under a point, the
// font face and the action for a choice. The first tests call pure functions with tables of cases,
// while the font tests run on a test device because the face is read from its registry. Here an
// 800 by 480 screen gives (800 - 236) / 2 = 282 and (480 - 199) / 2 = 140; centring with the real
// height of 167 would give 156.
TEST(PopupLayout, CentredWithTheTallerHeight) {
    POINT origin = PopupOrigin(800, 480);
    EXPECT_EQ(origin.x, 282);
    EXPECT_EQ(origin.y, 140);
}

// The points sit on the edges, where a wrong comparison shows: (235, 44) is the last point of the
// close button and (236, 10) is just past it. (100, 101) lies in the gap between the two wide
// buttons, which covers y 101 to 103.
TEST(PopupLayout, ButtonUnderAPoint) {
    struct Case {
        int x, y, button;
    };
    const Case kCases[] = {
        {190, 0, kCloseButton},   {235, 44, kCloseButton},  {236, 10, kNoButton},
        {11, 49, kPowerOffButton}, {224, 100, kPowerOffButton}, {100, 101, kNoButton},
        {11, 104, kSleepButton},  {224, 155, kSleepButton}, {100, 156, kNoButton},
        {10, 60, kNoButton},      {100, 20, kNoButton},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(ButtonAt(c.x, c.y), c.button);
    }
}

TEST(PopupLayout, DefaultFaceByLanguage) {
    struct Case {
        LANGID language;
        const WCHAR* face;
    };
    // The low ten bits select the language and the rest the sub-language, so 0x0409 has primary 9.
    // 0x040C has primary 12, which has no case of its own and shows the default.
    const Case kCases[] = {
        {0x0409, u"Tahoma"}, {0x0407, u"Tahoma"}, {0x040D, u"Tahoma"}, {0x0419, u"Tahoma"},
        {0x0404, u"Tahoma"},  // Chinese, sub-language 1
        {0x0804, u"Tahoma"},  // Chinese, sub-language 2
        {0x0C04, u"Arial"},   // Chinese, sub-language 3
        {0x0411, u"ＭＳ ゴシック"}, {0x0412, u"굴림"}, {0x040C, u"Arial"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.language);
        EXPECT_EQ(DefaultFaceFor(c.language), c.face);
    }
}

TEST(PowerChoice, ShellPerformsTheChoiceElseThePopupPowersOff) {
    struct Case {
        int choice;
        bool shell;
        ChoiceAction action;
    };
    // 3 and -1 are no buttons and 0 is the close button; all of them must lead to no action,
    // whether or not a shell runs.
    const Case kCases[] = {
        {0, true, ChoiceAction::None},        {0, false, ChoiceAction::None},
        {1, true, ChoiceAction::HandToShell}, {2, true, ChoiceAction::HandToShell},
        {1, false, ChoiceAction::PowerOff},   {2, false, ChoiceAction::PowerOff},
        {3, true, ChoiceAction::None},        {-1, false, ChoiceAction::None},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.choice << (c.shell ? " with shell" : ""));
        EXPECT_EQ(ActionFor(c.choice, c.shell), c.action);
    }
}

using PopupFont = nemar::testing::DeviceTest;

TEST_F(PopupFont, StoredFaceWinsOverTheLanguageDefault) {
    ASSERT_EQ(nemar::RegSetFromText("HKLM\\NEMAR\\CONFIG\\FONT\\Default", "FaceName", "sz",
                                    "DejaVu Sans"),
              0u);
    EXPECT_EQ(PopupFontFace(), u"DejaVu Sans");
}

// Covers two ways to the fallback: with the value gone the query fails, and with an empty one the
// query succeeds but leaves no characters.
TEST_F(PopupFont, AnEmptyOrMissingFaceFallsBackToTheLanguageDefault) {
    // The result is not checked, because the value may be absent already.
    nemar::RegDeleteFromText("HKLM\\NEMAR\\CONFIG\\FONT\\Default", "FaceName");
    EXPECT_EQ(PopupFontFace(), DefaultFaceFor(GetSystemDefaultLangID()));
    ASSERT_EQ(nemar::RegSetFromText("HKLM\\NEMAR\\CONFIG\\FONT\\Default", "FaceName", "sz", ""),
              0u);
    EXPECT_EQ(PopupFontFace(), DefaultFaceFor(GetSystemDefaultLangID()));
}

TEST_F(PopupFont, AnOverlongFaceIsCutToItsField) {
    std::string longFace(400, 'F');
    ASSERT_EQ(nemar::RegSetFromText("HKLM\\NEMAR\\CONFIG\\FONT\\Default", "FaceName", "sz",
                                    longFace),
              0u);
    std::u16string face = PopupFontFace();
    // The field has 260 characters with its terminator, so 259 of the 400 remain.
    EXPECT_EQ(face.size(), 259u);
}

}  // namespace
}  // namespace powerdown
