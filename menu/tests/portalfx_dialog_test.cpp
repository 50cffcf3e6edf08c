// The menu dialog against the recording stand-in control: what it asks of the control, what it
// posts to the shell and what it stores.
#include "menu_messages.h"
#include "menu_test_device.h"
#include "portalfx_app.h"

#include "device/language_strings.h"
#include "device/menu_command_words.h"
#include "device/registry_helpers.h"

#include <nemar/com_registration.h>
#include <nemar/menu_control.h>
#include <nemar/testing/posted_input.h>

#include <filesystem>

#include <string>

namespace menutest {
namespace {

using namespace nemar::menu_control;

// Drives the real menu dialog and checks what comes out on both sides of it. A test opens the menu
// and then plays either the movie, by raising commands through the control's probe, or the shell,
// by sending registered messages to the dialog. Results are read from the control's call log and
// variables, from the registry and from what the shell window recorded. The probe pointer is valid
// only while the dialog keeps the control alive, and posted messages take effect only when the
// queue is pumped.
const WCHAR kDisplay[] = u"NEMAR\\CONFIG\\DISPLAY";

// Writes the calls in order as id(arguments) with a blank after each, so two calls without
// arguments read "180() 112() " and expected strings need that last blank. Widening the id
// character by character works because digits are ASCII.
std::u16string CallsText(const std::vector<RecordedCall>& calls) {
    std::u16string text;
    for (const RecordedCall& call : calls) {
        std::string id = std::to_string(call.dispid);
        text += std::u16string(id.begin(), id.end()) + u"(" + call.arguments + u") ";
    }
    return text;
}

// Cuts each character down to one byte, which keeps the text intact only while it is ASCII, as the
// expected call texts are.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Packs a point the way mouse messages carry it, with x in the low word and y in the high word.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

using MenuDialog = MenuTest;

TEST_F(MenuDialog, StartsTheControlFullWidthAboveTheStripAndLoadsTheStoredMovie) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    HWND movie = control->Window();
    ASSERT_TRUE(IsWindow(movie));
    EXPECT_EQ(GetParent(movie), m_dialog->m_hWnd);
    EXPECT_EQ(GetDlgCtrlID(movie), 1024);
    RECT rect = control->Rectangle();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    // The control ends at 801, one past the 800 wide dialog, and at 449, which leaves the bottom
    // of the dialog uncovered. The corner taps at y 460 to 479 land there.
    EXPECT_EQ(rect.right, 801);
    EXPECT_EQ(rect.bottom, 449);
    EXPECT_EQ(control->AdvisedSinks(), 1);

    EXPECT_EQ(FindWindowW(nullptr, kMenuWindowName), m_dialog->m_hWnd);
    EXPECT_TRUE(GetWindowLongW(m_dialog->m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT window{};
    GetWindowRect(m_dialog->m_hWnd, &window);
    EXPECT_EQ(window.right - window.left, 800);
    EXPECT_EQ(window.bottom - window.top, 480);

    // The path's default is written back, and the movie is loaded from it.
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\DISPLAY", "Current Flash File Path"),
              "\"\\\\Program Files\\\\NemarApp\\\\MainFlash\\\\DEFAULT.swf\"");
    // Shown and brought forward, the menu asks whether the movie plays (it does).
    EXPECT_EQ(Narrow(CallsText(control->Calls())),
              "142(0|file:///\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf) 129() ");
    EXPECT_TRUE(control->Playing());
}

// The expected list is built from the word table while the commands are raised, so the posts must
// carry the right indexes and also arrive in the order of raising.
TEST_F(MenuDialog, EachCommandWordPostsItsIndexAndOtherWordsPostNothing) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    std::vector<WPARAM> expected;
    for (int i = 0; i < kMenuCommandCount; ++i) {
        control->RaiseCommand(kCommandRun, MenuCommandWord(i));
        expected.push_back(static_cast<WPARAM>(i));
    }
    for (const WCHAR* word : {u"RUN_NOTHING", u"run_videos", u"RUN_VIDEO", u"RUN_POWEROFF "})
        control->RaiseCommand(kCommandRun, word);
    // Another command with a word, and commands of the wrong case, post nothing either.
    control->RaiseCommand(u"command", u"RUN_MUSIC");
    control->RaiseCommand(u"FSCOMMAND", u"RUN_MUSIC");
    EXPECT_EQ(CommandsPosted(), expected);
}

TEST_F(MenuDialog, CommandsWithoutAShellAreLostQuietly) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    // The shell goes away after the menu has opened, so the dialog has to notice a missing window
    // at the moment it wants to post.
    RemoveShellWindow();
    control->RaiseCommand(kCommandRun, u"RUN_MUSIC");
    EXPECT_TRUE(IsWindow(m_dialog->m_hWnd));
}

TEST_F(MenuDialog, ABurstOfTapsOnTheMovieIsOneCommand) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    control->SetTapWord(u"RUN_PICTURES");
    HWND movie = control->Window();
    for (int i = 0; i < 3; ++i)
        nemar::testing::PostTap(movie, 100, 100);
    EXPECT_EQ(CommandsPosted(), std::vector<WPARAM>{6});
}

TEST_F(MenuDialog, KeysNeverReachTheMovie) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    HWND movie = control->Window();
    // Covers each message number in the keyboard range. The pen press queued after them shows that
    // the pump got to the end and that mouse input still passes, so the log must hold that single
    // entry.
    for (UINT key = WM_KEYFIRST; key <= WM_KEYLAST; ++key)
        PostMessageW(movie, key, VK_RETURN, 0);
    nemar::testing::PostPen(movie, nemar::testing::Pen::Down, 5, 5);
    Pump();
    EXPECT_EQ(control->WindowMessages(), std::vector<UINT>{WM_LBUTTONDOWN});
    EXPECT_TRUE(IsWindow(m_dialog->m_hWnd));  // Enter and Escape do not close the menu either
}

TEST_F(MenuDialog, EnterAndEscapeDoNotCloseTheMenu) {
    ASSERT_NE(OpenMenu(), nullptr);
    // IDOK and IDCANCEL are the commands a dialog makes of Enter and Escape. Sending them directly
    // goes past the pretranslation in Pump and tests the dialog's own handling.
    SendMessageW(m_dialog->m_hWnd, WM_COMMAND, IDOK, 0);
    SendMessageW(m_dialog->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_TRUE(IsWindowVisible(m_dialog->m_hWnd));
}

TEST_F(MenuDialog, SetValueAnswersFromTheModelLanguageAndInstalledContent) {
    CreateOnDevice("\\NAND\\MOVIE\\MegaStudy\\AlphaBrain");
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    for (const WCHAR* name : {u"OverseasVersion", u"VisibleDMB", u"VisibleAlpha",
                              u"VisibleVUZGame", u"VisibleMicon", u"Unknown"})
        control->RaiseCommand(kCommandSetValue, name);
    EXPECT_EQ(control->Variable(u"VisibleAlpha"), u"Y");
    EXPECT_EQ(control->Variable(u"VisibleVUZGame"), u"N");
    EXPECT_EQ(control->Variable(u"VisibleMicon"), u"N");  // no updater installed
    EXPECT_EQ(control->Variable(u"OverseasVersion"), u"Y");  // an English device
    // This answer depends on the model bits, which the test does not set, so it only checks that
    // there is an answer.
    EXPECT_FALSE(control->Variable(u"VisibleDMB").empty());
    EXPECT_TRUE(control->Variable(u"Unknown").empty());

    // Content installed later is seen at the next question.
    CreateOnDevice("\\NAND\\VUZ Game");
    control->RaiseCommand(kCommandSetValue, u"VisibleVUZGame");
    EXPECT_EQ(control->Variable(u"VisibleVUZGame"), u"Y");
}

TEST_F(MenuDialog, IconLocationIsGivenFromTheRegistryAndStoredBackOnGetValue) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    control->RaiseCommand(kCommandSetValue, kVarSetIconLocation);
    EXPECT_EQ(control->Variable(kVarSetIconLocation), u"0|");
    // Answering also stores the default. RegRead returns a string value with its quotes, hence the
    // escaped quotes in the expected text.
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\DISPLAY", "Flash Icon Location"), "\"0|\"");

    // Plays the movie's part: the variable is set without a logged call, and nothing reaches the
    // registry until a get-value command names it.
    control->SetMovieVariable(kVarSystemString, u"3|1|0|2|");
    control->RaiseCommand(kCommandGetValue, u"otherString");  // other names store nothing
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\DISPLAY", "Flash Icon Location"), "\"0|\"");
    control->RaiseCommand(kCommandGetValue, kVarSystemString);
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\DISPLAY", "Flash Icon Location"), "\"3|1|0|2|\"");

    // Asking again shows that the stored text has replaced the default of "0|".
    control->RaiseCommand(kCommandSetValue, kVarSetIconLocation);
    EXPECT_EQ(control->Variable(kVarSetIconLocation), u"3|1|0|2|");
}

TEST_F(MenuDialog, IconResetTextComesFromTheLanguageLibrary) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    control->RaiseCommand(kCommandSetValue, kVarSetIconResetString);
    std::u16string text = control->Variable(kVarSetIconResetString);
    // The expected text is looked up, not spelled out, so the test does not depend on its wording.
    // A null here has to stop the test, since a string cannot be compared with it.
    const WCHAR* expected = MenuStrings().GetString(247);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(text, expected);
}

TEST_F(MenuDialog, WithoutALanguageLibraryTheIconResetRequestIsIgnored) {
    // SetUp installed this library, so it is removed before the dialog exists.
    std::filesystem::remove(HostPath("\\Program Files\\NemarApp\\NM_RSCENG.dll"));
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    control->RaiseCommand(kCommandSetValue, kVarSetIconResetString);
    EXPECT_TRUE(control->Variable(kVarSetIconResetString).empty());
    control->RaiseCommand(kCommandRun, u"RUN_MUSIC");  // the menu still works
    EXPECT_EQ(CommandsPosted(), std::vector<WPARAM>{1});
}

// Cases differ in one tap each. A tap at x 10 counts as the left corner and one at x 20 does not;
// 790 and 799 count as the right corner and 779 does not. A second left tap keeps the sequence
// alive, while a tap between the corners ends it.
TEST_F(MenuDialog, CornerTapsInTurnQuitTheShellAndAnyOtherTapBreaksTheSequence) {
    ASSERT_NE(OpenMenu(), nullptr);
    struct Case {
        const char* what;
        std::vector<POINT> taps;
        bool quits;
    } cases[] = {
        {"left then right", {{10, 470}, {790, 470}}, true},
        {"corner edges", {{0, 460}, {799, 479}}, true},
        {"left, elsewhere, right", {{10, 470}, {400, 470}, {790, 470}}, false},
        {"right alone", {{790, 470}}, false},
        {"right then left", {{790, 470}, {10, 470}}, false},
        {"just outside the left corner", {{20, 470}, {790, 470}}, false},
        {"just outside the right corner", {{10, 470}, {779, 470}}, false},
        {"left twice, then right", {{5, 475}, {10, 470}, {790, 470}}, true},
    };
    for (const Case& c : cases) {
        ClearShell();
        // This point lies in neither corner, so it clears a left tap left over from the case
        // before, as "right then left" leaves one.
        SendMessageW(m_dialog->m_hWnd, WM_LBUTTONUP, 0, At(400, 300));  // a fresh start
        for (POINT tap : c.taps)
            SendMessageW(m_dialog->m_hWnd, WM_LBUTTONUP, 0, At(tap.x, tap.y));
        // A case that must not quit expects an empty list, so a post of any other command fails it
        // as well.
        std::vector<WPARAM> quit =
            c.quits ? std::vector<WPARAM>{kMenuCommandQuit} : std::vector<WPARAM>{};
        EXPECT_EQ(CommandsPosted(), quit) << c.what;
    }
}

TEST_F(MenuDialog, MainToFlashPausesResumesAndIgnoresOtherCodes) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    UINT mainToFlash = RegisterWindowMessageW(kMainToFlashMessage);
    // Opening the menu has already logged a load and a playing question; without this they would
    // show up in the checks below.
    control->ClearCalls();
    SendMessageW(m_dialog->m_hWnd, mainToFlash, 1, 0);
    SendMessageW(m_dialog->m_hWnd, mainToFlash, 7, 0);
    SendMessageW(m_dialog->m_hWnd, mainToFlash, 4, 0);
    EXPECT_TRUE(control->Calls().empty());
    EXPECT_TRUE(control->Playing());

    // Code 5 becomes call 180, which halts the movie, and code 6 becomes call 112, which sets it
    // playing again.
    SendMessageW(m_dialog->m_hWnd, mainToFlash, 5, 0);
    EXPECT_FALSE(control->Playing());
    SendMessageW(m_dialog->m_hWnd, mainToFlash, 6, 0);
    EXPECT_TRUE(control->Playing());
    EXPECT_EQ(Narrow(CallsText(control->Calls())), "180() 112() ");
}

TEST_F(MenuDialog, DropTouchesRemovesTheQueuedTapsOfTheMovie) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    control->SetTapWord(u"RUN_MUSIC");
    // The tap is only queued here. The send below enters the dialog's procedure at once on the
    // same thread, so code 4 is handled while the tap still waits; CommandsPosted then pumps, and
    // a tap left in the queue would post index 1.
    nemar::testing::PostTap(control->Window(), 50, 50);
    SendMessageW(m_dialog->m_hWnd, RegisterWindowMessageW(kMainToFlashMessage), 4, 0);
    EXPECT_TRUE(CommandsPosted().empty());
}

TEST_F(MenuDialog, ThemeChangeReloadsTheMovieFromTheNewPath) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    control->ClearCalls();
    // The message carries no path, so the new one must be in the registry before it is sent.
    RegWriteString(HKEY_LOCAL_MACHINE, kDisplay, u"Current Flash File Path",
                   u"\\Program Files\\NemarApp\\MainFlash\\OCEAN.swf");
    SendMessageW(m_dialog->m_hWnd, RegisterWindowMessageW(kChangeThemeMessage), 0, 0);
    EXPECT_EQ(Narrow(CallsText(control->Calls())),
              "142(0|file:///) 113() 142(0|file:///\\Program Files\\NemarApp\\MainFlash\\OCEAN.swf) ");
    EXPECT_TRUE(control->Playing());
}

TEST_F(MenuDialog, ActivationRestartsAStoppedMovie) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    // Code 5 halts the movie, so that the activation below has something to restart.
    SendMessageW(m_dialog->m_hWnd, RegisterWindowMessageW(kMainToFlashMessage), 5, 0);
    control->ClearCalls();
    SendMessageW(m_dialog->m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    // Losing activation must leave the movie as it was; only gaining it restarts playback.
    EXPECT_FALSE(control->Playing());
    SendMessageW(m_dialog->m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(control->Playing());
    control->ClearCalls();
    SendMessageW(m_dialog->m_hWnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(Narrow(CallsText(control->Calls())), "129() ");  // playing: asked, not restarted
}

TEST_F(MenuDialog, ASecondStartActivatesThroughTheShell) {
    EXPECT_FALSE(ActivateRunningMenu());  // no menu yet: the start goes on
    ASSERT_NE(OpenMenu(), nullptr);
    ClearShell();
    EXPECT_TRUE(ActivateRunningMenu());
    EXPECT_EQ(ShellReceived(WM_ACTIVATE_INSTANCE).size(), 1u);

    // Without a shell the running menu brings itself forward.
    RemoveShellWindow();
    // Hidden first, so that being visible at the end can only come from the activation.
    ShowWindow(m_dialog->m_hWnd, SW_HIDE);
    EXPECT_TRUE(ActivateRunningMenu());
    Pump();
    EXPECT_TRUE(IsWindowVisible(m_dialog->m_hWnd));
}

TEST_F(MenuDialog, ClosingTheMenuUnadvisesAndReleasesTheControl) {
    RecordingControlProbe* control = OpenMenu();
    ASSERT_NE(control, nullptr);
    // The handle is fetched before closing because the probe pointer dies with the control.
    // Afterwards only the handle and a new call of Probe may be used.
    HWND movie = control->Window();
    CloseMenu();
    EXPECT_FALSE(IsWindow(movie));
    EXPECT_EQ(Probe(), nullptr);  // the control object is gone
}

TEST_F(MenuDialog, WithoutTheControlTheMenuStillRunsAndTakesCorners) {
    // Without its registration the control cannot be created, although the fixture still holds the
    // DLL. The dialog is created by hand below because OpenMenu returns null both for a failed
    // dialog and for a missing control.
    nemar::com::UnregisterInprocServer(CLSID_MenuControl);
    m_dialog = std::make_unique<CportalfxDlg>();
    ASSERT_TRUE(m_dialog->Create(CportalfxDlg::IDD));
    Pump();
    EXPECT_EQ(Probe(), nullptr);
    // With no control to receive them, the pause and the theme change must pass without effect.
    // The one post expected at the end comes from the two corner taps.
    SendMessageW(m_dialog->m_hWnd, RegisterWindowMessageW(kMainToFlashMessage), 5, 0);
    SendMessageW(m_dialog->m_hWnd, RegisterWindowMessageW(kChangeThemeMessage), 0, 0);
    SendMessageW(m_dialog->m_hWnd, WM_LBUTTONUP, 0, At(10, 470));
    SendMessageW(m_dialog->m_hWnd, WM_LBUTTONUP, 0, At(790, 470));
    EXPECT_EQ(CommandsPosted(), std::vector<WPARAM>{kMenuCommandQuit});
}

}  // namespace
}  // namespace menutest
