// The settings list: each option's step with its wrap or stop and registry write, the speed
// button, page scrolling, taps, drags and headers, the arrows, the caption effects, the font
// list's exclusions, and the painted rows on a memory DC.
#include "recording_settings_host.h"

#include "settings/video_settings_fonts.h"

#include <nemar/testing/dib_dc.h>

namespace cinora_testing {
namespace {

using nemar::testing::DibDc;

// Drives the settings menu as a user would, by taps, drags, page scrolls and value commands, and
// compares the outcome in the registry, the row texts, the player and the recording host. Most
// tests load a menu from a fresh or prepared registry, select a row and send it a command; the
// command acts on the selected row, so the selection has to come first. The font test needs no
// menu and calls the face filter and the sorted insert directly, and the paint test reads single
// pixels back from a memory DC.
constexpr int kUp = kCmdValueUp;
constexpr int kDown = kCmdValueDown;

// Each case stores a value, loads a new menu from it and sends one command. Where stored and after
// are equal the step stops at an end, as speed 200 does on up; where they jump across the range it
// wraps, as repeat goes from 3 to 0.
TEST_F(VideoSettingsTest, EachOptionStepsWrapsOrStops) {
    struct Case {
        int option;
        const WCHAR* name;
        DWORD stored;
        int cmd;
        DWORD after;
        std::u16string text;
    };
    const Case kCases[] = {
        {kOptRepeat, u"Repeat", 3, kUp, 0, u"S165"},
        {kOptRepeat, u"Repeat", 0, kDown, 3, u"S168"},
        {kOptPlaybackSpeed, u"Playback Speed", 200, kUp, 200, u"200%"},
        {kOptPlaybackSpeed, u"Playback Speed", 50, kDown, 50, u"50%"},
        {kOptPlaybackSpeed, u"Playback Speed", 100, kUp, 110, u"110%"},
        {kOptPrevNext, u"PrevNext Button Action", 7, kUp, 7, u"5 min"},
        {kOptPrevNext, u"PrevNext Button Action", 1, kDown, 0, u"FILE"},
        {kOptSeekSpeed, u"Seek Speed", 5, kUp, 5, u"5 min"},
        {kOptSeekSpeed, u"Seek Speed", 0, kUp, 1, u"20 sec"},
        {kOptFileResume, u"File Resume", 1, kDown, 0, u"S136"},
        {kOptAspectRatio, u"Aspect Ratio", 4, kUp, 0, u"4X3"},
        {kOptAspectRatio, u"Aspect Ratio", 0, kDown, 4, u"S129"},
        {kOptHideMenu, u"Hide Menu", 2, kUp, 2, u"10 sec"},
        {kOptHideMenu, u"Hide Menu", 1, kDown, 0, u"S136"},
        {kOptStereo3D, u"3D Stereo", 0, kUp, 1, u"S105"},
        {kOptCaption, u"Caption", 1, kUp, 0, u"S136"},
        {kOptCaptionSize, u"Caption Size", 4, kUp, 4, u"S119"},
        {kOptCaptionSize, u"Caption Size", 0, kDown, 0, u"S115"},
        {kOptCaptionBold, u"Caption Font Bold", 1, kUp, 0, u"S171"},
        {kOptCaptionColor, u"Caption Color", 7, kUp, 0, u"S120"},
        {kOptCaptionColor, u"Caption Color", 0, kDown, 7, u"S128"},
        {kOptCaptionTrack, u"Caption Track", 0, kUp, 0, u"S113"},  // no caption languages
        {kOptRepeat, u"Repeat", 1, kCmdValueReset, 1, u"S166"},    // not a command of the row
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " from " << c.stored);
        // The value must be stored before Load, since the menu takes its values from the registry
        // at that point.
        Put(c.name, c.stored);
        Load();
        Select(c.option);
        menu->OnValueCommand(c.cmd);
        EXPECT_EQ(StoredDword(c.name), c.after);
        EXPECT_EQ(menu->GetOption(c.option).valueText, c.text);
    }
}

// Nothing is stored first, so each step starts from the menu's default: aspect 2 goes up to 3,
// speed 100 goes down to 90 and caption size 1 goes up to 2. The steps share one menu and one
// host, so their order matters to the counts checked on the way.
TEST_F(VideoSettingsTest, ValueEffects) {
    Load();
    Select(kOptAspectRatio);
    menu->OnValueCommand(kUp);
    EXPECT_EQ(host.controlTexts[kControlAspectText], u"S174");
    EXPECT_TRUE(host.controlRedraws[kControlAspectText]);
    EXPECT_EQ(player.Control().AspectMode(), 3);
    host.tvOutput = true;
    std::u16string text;
    // Called directly, the step hands its text back through the pointer. It continues from mode 3
    // to 4, whose text is S129.
    menu->StepAspectRatio(kUp, &text);
    EXPECT_EQ(text, u"S129");
    EXPECT_FALSE(host.controlRedraws[kControlAspectText]) << "no redraw while on a TV";

    Select(kOptPlaybackSpeed);
    menu->OnValueCommand(kDown);
    EXPECT_EQ(host.controlTexts[kControlSpeedText], u"90%");
    EXPECT_EQ(player.Control().Speed(), 90);

    Select(kOptFileResume);
    menu->OnValueCommand(kUp);
    // File resume starts on, and up wraps it to off. The 0 also proves that the host was told,
    // because the member starts at -1.
    EXPECT_EQ(host.listResume, 0);
    EXPECT_FALSE(menu->IsFileResume());

    Select(kOptBrightness);
    menu->OnValueCommand(kUp);
    // The new brightness goes out only as a message, 8 + 1 = 9, while the registry keeps its 8.
    EXPECT_EQ(host.posts.back(), (Post{kMsgBroadcastBrightness, 9, 0}));
    EXPECT_EQ(StoredDword(u"LCD Brightness", u"NEMAR\\CONFIG\\DISPLAY"), 8u) << "never written";
    menu->SetBrightnessValue(3);
    EXPECT_EQ(menu->GetOption(kOptBrightness).valueText, u"3");
    // Setting the value from outside changes the row's text but posts nothing, so the one message
    // is still that of the step. Posting here would answer a brightness change with another one.
    EXPECT_EQ(host.posts.size(), 1u);

    Select(kOptStereo3D);
    menu->OnValueCommand(kDown);
    EXPECT_EQ(host.controlTexts[kControlStereoText], u"S105");

    Select(kOptCaption);
    menu->OnValueCommand(kUp);
    EXPECT_FALSE(player.CaptionsEnabled());
    menu->OnValueCommand(kUp);
    EXPECT_TRUE(player.CaptionsEnabled());

    Select(kOptCaptionColor);
    menu->OnValueCommand(kUp);
    EXPECT_EQ(player.Captions().TextColor(), RGB(0xF5, 0x98, 0x9D));

    Select(kOptCaptionSize);
    menu->OnValueCommand(kUp);
    EXPECT_EQ(player.Captions().Font().GetSizeStep(), 2);
    EXPECT_EQ(player.Captions().Font().GetPixelHeight(), 28);

    Select(kOptCaptionBold);
    menu->OnValueCommand(kUp);
    EXPECT_EQ(player.Captions().Font().GetBold(), 0);
}

// From 590.0 in steps of 0.5 the limit of 600.0 is reached after 20 steps; the other five must
// leave it there. These values are exact in a float, so comparing for equality works.
TEST_F(VideoSettingsTest, CaptionSyncStepsToItsLimitsAndResets) {
    Put(u"Caption Sync", u"590.0");
    Load();
    Select(kOptCaptionSync);
    for (int i = 0; i < 25; ++i)
        menu->OnValueCommand(kUp);
    EXPECT_EQ(menu->GetCaptionSync(), 600.0f);
    EXPECT_EQ(StoredString(u"Caption Sync"), u"600.0");
    EXPECT_EQ(player.Captions().Sync(), 600.0f);
    menu->OnValueCommand(kCmdValueReset);
    EXPECT_EQ(StoredString(u"Caption Sync"), u"0.0");
    // Starting from the reset value shows that one step is 0.5 and that the sign reaches both the
    // stored text and the row.
    menu->OnValueCommand(kDown);
    EXPECT_EQ(StoredString(u"Caption Sync"), u"-0.5");
    EXPECT_EQ(menu->GetOption(kOptCaptionSync).valueText, u"-0.5 sec");
}

// The button goes to the next of 100, 150 and 200 above the present speed, and from 200 back to
// 50. A speed between these stops moves up to the nearest one, so 55 gives 100 and 149 gives 150.
TEST_F(VideoSettingsTest, SpeedButtonCycles) {
    struct Case {
        DWORD from;
        DWORD to;
    };
    const Case kCases[] = {{50, 100}, {99, 100}, {100, 150}, {149, 150},
                           {150, 200}, {199, 200}, {200, 50}, {55, 100}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.from);
        Put(u"Playback Speed", c.from);
        Load();
        menu->CyclePlaybackSpeed();
        EXPECT_EQ(menu->GetPlaybackSpeed(), c.to);
        EXPECT_EQ(StoredDword(u"Playback Speed"), c.to);
    }
}

// The list has 21 rows with 10 in view, so the first visible row can be 11 at most. Two pages down
// give 10 and then 11 instead of 20, and one page up from there gives 1.
TEST_F(VideoSettingsTest, PageScrollStopsAtBothEnds) {
    Load();
    menu->OnPageScroll(kCmdPageUp);
    EXPECT_EQ(menu->GetFirstVisible(), 0);
    EXPECT_FALSE(menu->IsScrollBarShown()) << "page up at the top does nothing";
    // A scroll that moves nothing must not start the timer either.
    EXPECT_EQ(host.timerSets, 0);

    menu->OnPageScroll(kCmdPageDown);
    EXPECT_EQ(menu->GetFirstVisible(), 10);
    menu->OnPageScroll(kCmdPageDown);
    EXPECT_EQ(menu->GetFirstVisible(), 11);
    // With row 11 on top, the tenth visible row is option 20, the last in the list.
    EXPECT_EQ(menu->GetVisibleRow(9).label, u"S39");
    EXPECT_TRUE(menu->IsScrollBarShown());
    EXPECT_TRUE(host.timerOn);
    menu->OnPageScroll(kCmdPageDown);
    EXPECT_EQ(menu->GetFirstVisible(), 11);

    menu->HideScrollBar();
    EXPECT_FALSE(menu->IsScrollBarShown());
    EXPECT_FALSE(host.timerOn);
    menu->OnPageScroll(kCmdPageUp);
    EXPECT_EQ(menu->GetFirstVisible(), 1);
}

// Row i's centre on screen.
POINT RowPoint(int row) {
    // Rows are 42 pixels high from y 28, so row 3 has its centre at 28 + 126 + 21 = 175. The x is
    // 60 pixels into the row, left of its buttons.
    return {445 + 60, 28 + 42 * row + 21};
}

TEST_F(VideoSettingsTest, TapsSelectOptionsButNotHeaders) {
    Load();
    // Row 0 is a section header; a tap there keeps the selection on option 1, where a new menu
    // starts.
    const POINT header = RowPoint(0);
    menu->OnTouchDown(header.x, header.y);
    menu->OnTouchUp(header.x, header.y);
    EXPECT_EQ(menu->GetSelectedOption(), 1);
    EXPECT_EQ(host.clicks, 0);

    const POINT selected = RowPoint(1);
    menu->OnTouchDown(selected.x, selected.y);
    menu->OnTouchUp(selected.x, selected.y);
    EXPECT_EQ(host.clicks, 0) << "the selected row again: no click";

    const POINT other = RowPoint(3);
    // -1 means that the touch hit no button, so it counts for the row itself.
    EXPECT_EQ(menu->OnTouchDown(other.x, other.y), -1);
    menu->OnTouchUp(other.x, other.y);
    EXPECT_EQ(menu->GetSelectedOption(), 3);
    EXPECT_EQ(host.clicks, 1);

    // Off the list nothing happens.
    menu->OnTouchDown(100, 100);
    menu->OnTouchUp(100, 100);
    EXPECT_EQ(menu->GetSelectedOption(), 3);
}

// Scrolling follows the finger from one move to the next, not from where it first touched. Moving
// down at the top of the list is therefore lost, and the way back up scrolls at once: the first
// row goes 0, 0, 1, 2.
TEST_F(VideoSettingsTest, DragsScrollByWholeRows) {
    Load();
    // From the top, down two rows and back up: the top stops the first half.
    const POINT rows[] = {RowPoint(0), RowPoint(1), RowPoint(2), RowPoint(1), RowPoint(0)};
    menu->OnTouchDown(rows[0].x, rows[0].y);
    for (int i = 1; i < 5; ++i)
        menu->OnTouchMove(rows[i].x, rows[i].y);
    EXPECT_TRUE(menu->IsScrollBarShown());
    menu->OnTouchUp(rows[4].x, rows[4].y);
    EXPECT_EQ(menu->GetFirstVisible(), 2);
    EXPECT_EQ(menu->GetSelectedOption(), 1) << "a drag selects nothing";
    EXPECT_TRUE(host.timerOn);

    // Up three rows scrolls three down; leaving the list ends the drag.
    const POINT start = RowPoint(5);
    menu->OnTouchDown(start.x, start.y);
    // Three rows up from first row 2 gives 5.
    menu->OnTouchMove(start.x, RowPoint(2).y);
    EXPECT_EQ(menu->GetFirstVisible(), 5);
    // The rows end at y 448, so 470 is off the list. Coming back with the finger still down must
    // not take up the drag again.
    menu->OnTouchMove(start.x, 470);
    menu->OnTouchMove(start.x, RowPoint(9).y);
    EXPECT_EQ(menu->GetFirstVisible(), 5);
    menu->OnTouchUp(start.x, RowPoint(9).y);
    EXPECT_EQ(menu->GetSelectedOption(), 1);
}

// A touch is matched against the buttons of the selected row, and OnTouchDown returns the one it
// hit or -1. The click for an arrow is already counted on touch down, before the finger lifts.
TEST_F(VideoSettingsTest, ArrowsOfTheSelectedRow) {
    Load();
    Select(kOptRepeat);
    // Row 1 at y 70; the repeat row's left arrow moves 26 pixels left.
    EXPECT_EQ(menu->OnTouchDown(445 + 128 - 26 + 5, 70 + 20), kButtonLeftArrow);
    EXPECT_EQ(host.clicks, 1) << "the arrow's; the row was selected already";
    menu->OnTouchUp(445 + 128 - 26 + 5, 70 + 20);
    EXPECT_EQ(menu->OnTouchDown(445 + 260, 70 + 20), kButtonRightArrow);
    EXPECT_EQ(menu->OnTouchDown(445 + 100, 70 + 20), -1) << "reset belongs to the sync row";

    Select(kOptCaptionSync);
    const int y = menu->GetVisibleRow(kOptCaptionSync - menu->GetFirstVisible()).rect.top;
    // The same x gave -1 on the repeat row, because only the sync row of these two has a reset
    // button there.
    EXPECT_EQ(menu->OnTouchDown(445 + 100, y + 20), kButtonReset);
    // The last row of a section has its buttons a pixel higher.
    EXPECT_EQ(menu->OnTouchDown(445 + 260, y + 4), kButtonRightArrow);
    // Still inside the 42 pixel row but below the button, so the hit area is shorter than the row.
    EXPECT_EQ(menu->OnTouchDown(445 + 260, y + 36), -1);
}

// The first Arial case is offered, and the last five each differ from it in the face name together
// with the font type, the charset or the family bits, or in the name alone. The cases above them
// show that some faces are refused by language: Arial is offered for English but not for Korean.
TEST(CaptionFaceListTest, OfferedFaces) {
    struct Case {
        const WCHAR* face;
        DWORD type;
        BYTE charset;
        BYTE pitchAndFamily;
        WORD language;
        bool offered;
    };
    constexpr DWORD kTrueType = TRUETYPE_FONTTYPE;
    const Case kCases[] = {
        {u"Arial", kTrueType, DEFAULT_CHARSET, 0x22, LANG_ENGLISH, true},
        {u"Arial", kTrueType, DEFAULT_CHARSET, 0x22, LANG_KOREAN, false},
        {u"Times New Roman", kTrueType, DEFAULT_CHARSET, 0x12, LANG_JAPANESE, false},
        {u"Tahoma", kTrueType, DEFAULT_CHARSET, 0x22, LANG_GERMAN, true},
        {u"SK고딕", kTrueType, DEFAULT_CHARSET, 0x22, LANG_KOREAN, false},
        {u"SK고딕", kTrueType, DEFAULT_CHARSET, 0x22, LANG_JAPANESE, true},
        {u"VocamindFnt2", kTrueType, DEFAULT_CHARSET, 0x22, LANG_KOREAN, false},
        {u"@Gulim", kTrueType, DEFAULT_CHARSET, 0x22, LANG_ENGLISH, false},
        {u"Raster", RASTER_FONTTYPE, DEFAULT_CHARSET, 0x22, LANG_ENGLISH, false},
        {u"Symbols", kTrueType, SYMBOL_CHARSET, 0x22, LANG_ENGLISH, false},
        {u"Mac", kTrueType, 77, 0x22, LANG_ENGLISH, false},
        {u"Pitch", kTrueType, DEFAULT_CHARSET, 2, LANG_ENGLISH, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << nemar::Utf16ToUtf8(c.face) << " " << c.language);
        LOGFONTW font{};
        // copy writes no terminator; the zeroed structure supplies it, and the limit of
        // LF_FACESIZE - 1 keeps room for it.
        std::u16string(c.face).copy(font.lfFaceName, LF_FACESIZE - 1);
        font.lfCharSet = c.charset;
        font.lfPitchAndFamily = c.pitchAndFamily;
        EXPECT_EQ(OfferedAsCaptionFace(font, c.type, c.language), c.offered);
    }

    std::vector<std::u16string> faces;
    for (const WCHAR* face : {u"b", u"C", u"a", u"B", u"c"})
        InsertFaceSorted(faces, face);
    // Order and duplicates ignore case, and the first spelling stays: B is dropped after b, and c
    // after C.
    EXPECT_EQ(faces, (std::vector<std::u16string>{u"a", u"b", u"C"}));
}

// Option 2 is selected without scrolling, so its row starts at 28 + 42 * 2 = 112 and no scroll bar
// is shown. The probes read the header, the unselected row at 70 and the selected row at 112.
TEST_F(VideoSettingsTest, PaintedList) {
    Load();
    Select(kOptPlaybackSpeed);
    // The fill colour is none of the list's greys, so an untouched pixel can be told from a
    // painted one.
    DibDc dib(800, 480, 0x123456);
    // Without the page's fonts the list paints in the DC's font.
    LOGFONTW bold{};
    bold.lfHeight = 22;
    bold.lfWeight = FW_BOLD;
    std::u16string(u"Tahoma").copy(bold.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&bold);
    HGDIOBJ oldFont = SelectObject(dib.Dc(), font);
    menu->Paint(dib.Dc());
    // A font must be out of the DC before it is deleted.
    SelectObject(dib.Dc(), oldFont);
    DeleteObject(font);
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t colour;
    };
    const Probe kProbes[] = {
        {"left edge line", 445, 40, 0xDDDDDD},
        {"header top", 600, 30, 0xC1C1C1},
        {"header band", 600, 66, 0xA7A7A7},
        {"unselected option", 447 + 10, 73, 0xC1C1C1},
        {"option's left strip", 447, 80, 0xA7A7A7},
        {"option's right strip", 742, 80, 0xA7A7A7},
        {"separator", 600, 111, 0xDDDDDD},
        {"selected option", 447 + 10, 115, 0xE6E6E6},
        {"value box edge", 445 + 200, 112 + 6, 0xD8D8D8},
        {"value box", 445 + 162, 112 + 20, 0xD0D0D0},
        {"section's last row strip", 600, 28 + 42 * 6 - 2, 0xA7A7A7},
        {"outside the list", 300, 100, 0x123456},
        {"no scroll bar", 733, 200, 0xC1C1C1},
    };
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(dib.At(p.x, p.y), p.colour);
    }
    // Labels are drawn in grey over the row: every touched pixel lies between the two.
    int labelPixels = 0;
    std::uint32_t darkest = 0xFF;
    // This area holds the label of the unselected row 1 and stays clear of its strips and
    // separator.
    for (int y = 71; y < 110; ++y)
        for (int x = 463; x < 547; ++x) {
            const std::uint32_t pixel = dib.At(x, y);
            if (pixel == 0xC1C1C1)
                continue;
            ++labelPixels;
            const std::uint32_t grey = pixel & 0xFF;
            // Equal red, green and blue make a pure grey, so a colour fringe from text smoothing
            // would fail here.
            EXPECT_EQ(pixel, grey * 0x010101) << x << "," << y;
            darkest = std::min(darkest, grey);
        }
    EXPECT_GT(labelPixels, 10);
    // Smoothed edges are lighter than the text colour, so the darkest pixel has to come close to
    // it and must not go below it.
    EXPECT_LE(darkest, 0x80u);
    EXPECT_GE(darkest, 0x77u);

    menu->OnPageScroll(kCmdPageDown);
    DibDc scrolled(800, 480, 0x123456);
    menu->Paint(scrolled.Dc());
    // The thumb moves 229 pixels over the 11 scroll positions. At first row 10 this is 105 + 2290
    // / 11 = 313 in whole numbers, so the probes read y 333 on the thumb and y 308 above it.
    const int thumbTop = 105 + 10 * 229 / 11;
    EXPECT_EQ(scrolled.At(733, thumbTop + 20), 0x797979u);
    EXPECT_NE(scrolled.At(733, thumbTop - 5), 0x797979u);
}

}  // namespace
}  // namespace cinora_testing
