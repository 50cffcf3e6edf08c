// Dialogs from the test program's templates (dialogs_test.rc): reading both template forms,
// the modal loop and how it ends, dialog units, and the standard controls' behaviour and
// pixels.
#include "dialog_template.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What a test's dialog procedure does, and what it saw.
struct Script {
    // Runs inside WM_INITDIALOG, once the script can be reached through DWLP_USER, so messages it
    // causes are recorded too.
    std::function<void(HWND)> onInit;
    std::function<void(HWND, WPARAM)> onCommand;
    std::function<void(HWND)> onPosted;  // at WM_APP, before the dialog ends
    bool posted = false;
    std::vector<int> focusTrail;  // the focused control's id at each WM_APP + 1
    bool setsFocus = false;       // onInit sets the focus itself (WM_INITDIALOG answers FALSE)
    // Whole wParams in order of arrival: the control id in the low word, the notification code in
    // the high word.
    std::vector<WPARAM> commands;
    HWND initFocus = nullptr;
    bool shown = false;
};

// Gives null until WM_INITDIALOG has stored the pointer, which the dialog procedure has to allow
// for.
Script* ScriptOf(HWND dialog) {
    return reinterpret_cast<Script*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Ties a Script to a dialog: the creating call passes its address as lParam, so the Script must
// outlive the window. Each message is recorded first and then handed to the test's callback, if
// there is one.
INT_PTR CALLBACK ScriptProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* script = reinterpret_cast<Script*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        script->initFocus = reinterpret_cast<HWND>(wParam);
        if (script->onInit)
            script->onInit(dialog);
        // TRUE lets the dialog manager set the default focus; FALSE keeps the focus that onInit
        // chose.
        return !script->setsFocus;
    }
    Script* script = ScriptOf(dialog);
    // Some messages reach the procedure before WM_INITDIALOG, when there is no script to record
    // them.
    if (!script)
        return FALSE;
    switch (msg) {
        case WM_COMMAND:
            script->commands.push_back(wParam);
            if (script->onCommand)
                script->onCommand(dialog, wParam);
            return TRUE;
        case WM_SHOWWINDOW:
            // Once true it stays true, so a later hide does not erase the fact that the dialog was
            // shown.
            script->shown = script->shown || wParam;
            return FALSE;
        case WM_APP + 1:
            script->focusTrail.push_back(GetDlgCtrlID(GetFocus()));
            return TRUE;
        case WM_APP:  // ends the dialog from a posted message
            script->posted = true;
            // The callback comes before EndDialog, so it still sees the dialog visible and its
            // owner disabled.
            if (script->onPosted)
                script->onPosted(dialog);
            // The posted lParam becomes the dialog's result: posting WM_APP with 42 makes
            // DialogBoxParamW return 42.
            EndDialog(dialog, static_cast<INT_PTR>(lParam));
            return TRUE;
        default: return FALSE;
    }
}

// Ends the dialog with the id of an IDOK or IDCANCEL command.
void EndOnOkOrCancel(HWND dialog, WPARAM wParam) {
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        EndDialog(dialog, LOWORD(wParam));
}

std::u16string ClassOf(HWND window) {
    WCHAR name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::u16string TextOf(HWND dialog, int id) {
    // The buffer starts zeroed, so a missing control reads as an empty string. Longer texts are
    // cut to 127 characters.
    WCHAR text[128] = {};
    GetDlgItemTextW(dialog, id, text, 128);
    return text;
}

// A control's rectangle in its dialog's client coordinates.
RECT ItemRect(HWND dialog, int id) {
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // Mapping from a null window means from screen coordinates; the RECT is passed as its two
    // corner points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Handles what is already queued and returns without waiting, for tests of modeless dialogs that
// have no modal loop to do it.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A plain top-level window to own the dialogs.
HWND MakeOwner() {
    // A class name can be registered just once per process, so a static local does it on the first
    // call and later calls reuse the answer.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"DialogOwner";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    // At 0,0 and without a border or caption, the owner's client origin is the screen's origin,
    // which lets tests compare screen and client positions directly.
    return CreateWindowExW(0, u"DialogOwner", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                           nullptr, nullptr, nullptr, nullptr);
}

// Copies the raw resource so that tests can shorten it. An unknown id gives an empty vector.
std::vector<BYTE> TemplateBytes(int id) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_DIALOG);
    if (!found)
        return {};
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

TEST(DialogTemplate, ReadsBothForms) {
    // Template 100 is in the extended form and 101 in the plain one; the same reader has to
    // recognise each from its bytes.
    std::vector<BYTE> extended = TemplateBytes(100);
    auto dialog = nemar::dialogs::ReadDialogTemplate(extended.data(), extended.size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, u"Settings");
    ASSERT_TRUE(dialog->font);
    EXPECT_EQ(dialog->font->pointSize, 9);
    EXPECT_EQ(dialog->font->face, u"MS Shell Dlg");
    EXPECT_EQ(dialog->cx, 160);
    ASSERT_EQ(dialog->items.size(), 8u);
    EXPECT_EQ(dialog->items[1].id, 11);
    EXPECT_EQ(nemar::dialogs::PredefinedClassName(dialog->items[1].windowClass.ordinal), u"EDIT");
    EXPECT_EQ(dialog->items[6].title.name, u"OK");
    // The mask leaves just the button type, so other style bits in the template do not matter.
    EXPECT_EQ(dialog->items[6].style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));

    std::vector<BYTE> plain = TemplateBytes(101);
    dialog = nemar::dialogs::ReadDialogTemplate(plain.data(), plain.size());
    ASSERT_TRUE(dialog);
    // The font is optional in a template, and this one has none.
    EXPECT_FALSE(dialog->font);
    EXPECT_EQ(dialog->x, 8);
    ASSERT_EQ(dialog->items.size(), 3u);
    EXPECT_EQ(dialog->items[0].windowClass.name, u"STATIC");  // as the compiler stores names
    EXPECT_EQ(dialog->items[0].title.name, u"label");
    EXPECT_EQ(dialog->items[1].windowClass.name, u"MSCTLS_TRACKBAR32");
    EXPECT_EQ(dialog->items[2].id, 22);
}

TEST(DialogTemplate, RefusesEveryTruncation) {
    for (int id : {100, 101, 102}) {
        std::vector<BYTE> bytes = TemplateBytes(id);
        // Without this check a missing template would pass unnoticed, since the loop below would
        // not run at all.
        ASSERT_FALSE(bytes.empty());
        // The last few bytes may be padding to a DWORD; anything shorter lacks data.
        for (std::size_t size = 0; size + 4 < bytes.size(); ++size) {
            // The copy holds exactly size bytes. For a template of 100 bytes the sizes run from 0
            // to 95, and each must be refused.
            std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(nemar::dialogs::ReadDialogTemplate(cut.data(), cut.size()))
                << "template " << id << " cut to " << size;
        }
    }
}

// The checks come in three stages: the controls during initialisation, the modal state when the
// posted message arrives, and the cleanup after DialogBoxParamW has returned.
TEST(ModalDialog, EndsWithEndDialogFromAPostedMessage) {
    HWND owner = MakeOwner();
    HWND dialogSeen = nullptr;
    Script script;
    script.onInit = [&](HWND dialog) {
        dialogSeen = dialog;
        const struct {
            int id;
            const char16_t* cls;
        } kControls[] = {{10, u"STATIC"}, {11, u"EDIT"}, {12, u"BUTTON"}, {13, u"BUTTON"},
                         {14, u"BUTTON"}, {15, u"BUTTON"}, {IDOK, u"BUTTON"}, {IDCANCEL, u"BUTTON"}};
        for (const auto& control : kControls) {
            SCOPED_TRACE(control.id);
            HWND item = GetDlgItem(dialog, control.id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(ClassOf(item), control.cls);
            EXPECT_EQ(GetDlgCtrlID(item), control.id);
        }
        EXPECT_EQ(ClassOf(dialog), u"Dialog");
        EXPECT_EQ(TextOf(dialog, IDCANCEL), u"Cancel");
        EXPECT_TRUE(SetDlgItemTextW(dialog, 11, u"typed"));
        EXPECT_EQ(TextOf(dialog, 11), u"typed");
        EXPECT_EQ(SendDlgItemMessageW(dialog, 12, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // Reading a control that does not exist gives an empty text.
        EXPECT_EQ(TextOf(dialog, 999), u"");
        // Posted rather than sent, so it is handled by the modal loop after initialisation, when
        // the dialog is on the screen.
        PostMessageW(dialog, WM_APP, 0, 42);
    };
    script.onPosted = [&](HWND dialog) {
        // A modal dialog disables its owner while it runs; the end of the test checks that the
        // owner is enabled again.
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowVisible(dialog));
        // onInit left the focus alone, so the dialog manager gave it to the edit.
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11));
    };
    INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), owner, ScriptProc,
                                     reinterpret_cast<LPARAM>(&script));
    EXPECT_EQ(result, 42);
    ASSERT_NE(dialogSeen, nullptr);
    EXPECT_TRUE(script.posted);
    // The modal call destroys its window before returning, so the handle kept from onInit is no
    // longer valid.
    EXPECT_FALSE(IsWindow(dialogSeen));
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(ModalDialog, KeysAndClosingSendTheCommands) {
    struct Case {
        const char* what;
        int focusId;  // 0: WM_CLOSE to the dialog instead of a key
        WPARAM key;
        INT_PTR result;
    };
    const Case kCases[] = {
        {"Enter in the edit is the default button", 11, VK_RETURN, IDOK},
        {"Enter on a push button clicks it", IDCANCEL, VK_RETURN, IDCANCEL},
        {"Escape cancels", 11, VK_ESCAPE, IDCANCEL},
        {"closing cancels", 0, 0, IDCANCEL},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Script script;
        // Makes WM_INITDIALOG answer FALSE; otherwise the default focus would replace the control
        // each case picks.
        script.setsFocus = true;
        script.onInit = [&](HWND dialog) {
            if (!c.focusId) {
                PostMessageW(dialog, WM_CLOSE, 0, 0);
                return;
            }
            HWND target = GetDlgItem(dialog, c.focusId);
            SetFocus(target);
            // The key must go through the queue, because the modal loop turns Enter and Escape
            // into commands before dispatching. A sent message would bypass that.
            PostMessageW(target, WM_KEYDOWN, c.key, 0);
        };
        // Without this the recorded command would leave the dialog open and the modal call would
        // not return.
        script.onCommand = EndOnOkOrCancel;
        EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, ScriptProc,
                                  reinterpret_cast<LPARAM>(&script)),
                  c.result);
        std::vector<WPARAM> buttons;  // leaving out the edit's focus notifications
        for (WPARAM w : script.commands)
            if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)
                buttons.push_back(w);
        // Exactly one command is expected. BN_CLICKED is 0, so for Escape the whole wParam is
        // simply IDCANCEL, the same as for a real click on Cancel.
        EXPECT_EQ(buttons, std::vector<WPARAM>{MAKEWPARAM(c.result, BN_CLICKED)});
    }
}

TEST(ModalDialog, TabMovesAmongTabStops) {
    Script script;
    script.onInit = [&](HWND dialog) {
        // Posted messages keep their order, so each Tab is handled before the WM_APP + 1 that
        // records where the focus went. After four pairs, WM_APP ends the dialog with 1.
        for (int i = 0; i < 4; ++i) {
            PostMessageW(dialog, WM_KEYDOWN, VK_TAB, 0);
            PostMessageW(dialog, WM_APP + 1, 0, 0);
        }
        PostMessageW(dialog, WM_APP, 0, 1);
    };
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, ScriptProc,
                              reinterpret_cast<LPARAM>(&script)),
              1);
    // From the edit, in template order over the controls with WS_TABSTOP; the second radio
    // button of the group has none.
    EXPECT_EQ(script.focusTrail, (std::vector<int>{12, 14, IDOK, IDCANCEL}));
}

TEST(ModalDialog, EndedWhileInitialisingIsNeverShown) {
    Script script;
    // Ending the dialog here is allowed: the modal call still returns 7, but skips showing the
    // window.
    script.onInit = [](HWND dialog) { EndDialog(dialog, 7); };
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, ScriptProc,
                              reinterpret_cast<LPARAM>(&script)),
              7);
    EXPECT_FALSE(script.shown);
}

TEST(ModalDialog, QuitEndsTheLoopAndIsPostedAgain) {
    Script script;
    // WM_QUIT is meant for the whole thread, so the dialog's loop must stop with result 0 and pass
    // the quit on to the loop outside it.
    script.onInit = [](HWND) { PostQuitMessage(3); };
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, ScriptProc,
                              reinterpret_cast<LPARAM>(&script)),
              0);
    MSG msg;
    // Finds the reposted quit with its exit code 3. Removing it also keeps it from ending the
    // loops of later tests on this thread.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(ModalDialog, MissingTemplateFails) {
    // Clears the error first, so a code left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    // The modal call reports failure with -1, as 0 can be an ordinary result; the modeless one
    // returns a null window.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, ScriptProc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, ScriptProc, 0), nullptr);
    EXPECT_FALSE(EndDialog(nullptr, 1));
}

TEST(Dialog, UnitsFollowTheDialogFont) {
    Script script;
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, ScriptProc,
                                     reinterpret_cast<LPARAM>(&script));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));  // the template has no WS_VISIBLE
    // Four horizontal units are the font's average character width, eight vertical ones its
    // height.
    auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // The controls are given the dialog's own font, the same handle and not a copy.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 11, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE alphabet;
    // The 52 letters are the usual sample for a dialog font's average character width.
    GetTextExtentPoint32W(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &alphabet);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    // The former font goes back in before the dc is deleted, as the dialog still uses its font.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Four by eight units map to exactly one base unit each way, so right and bottom become the
    // base width and height in pixels.
    RECT unit{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &unit));
    // Half the width per letter pair, rounded: 312 pixels give 312 / 26 = 12, and (12 + 1) / 2 =
    // 6; 338 pixels give 13, and (13 + 1) / 2 = 7.
    EXPECT_EQ(unit.right, (alphabet.cx / 26 + 1) / 2);
    EXPECT_EQ(unit.bottom, metrics.tmHeight);
    // 9 points are 9 * 96 / 72 = 12 pixels of character height; the internal leading comes on top.
    EXPECT_EQ(metrics.tmHeight, 12 + metrics.tmInternalLeading) << "9 points at 96 dpi";

    // The template's 160 by 100 units describe the client area, so a frame must not reduce it.
    RECT client, expected{0, 0, 160, 100};
    GetClientRect(dialog, &client);
    MapDialogRect(dialog, &expected);
    EXPECT_TRUE(EqualRect(&client, &expected));
    // The edit starts at 50,7 and is 100 by 14 units; the right and bottom edges are mapped, not
    // the size.
    RECT edit = ItemRect(dialog, 11), editExpected{50, 7, 150, 21};
    MapDialogRect(dialog, &editExpected);
    EXPECT_TRUE(EqualRect(&edit, &editExpected));
    DestroyWindow(dialog);
}

TEST(Dialog, ModelessShownChildAndMissingControls) {
    HWND owner = MakeOwner();
    Script plain;
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(101), owner, ScriptProc,
                                     reinterpret_cast<LPARAM>(&plain));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The track bar is not a class of the platform: left out, the rest is there.
    EXPECT_EQ(GetDlgItem(dialog, 21), nullptr);
    // The controls on either side of the missing one exist, so one unknown class does not stop the
    // rest.
    EXPECT_NE(GetDlgItem(dialog, 20), nullptr);
    EXPECT_NE(GetDlgItem(dialog, 22), nullptr);
    // Placed relative to the owner's client area.
    RECT rect, unit{8, 8, 0, 0};
    GetWindowRect(dialog, &rect);
    MapDialogRect(dialog, &unit);
    // The owner's client area begins at the screen's origin, so the dialog's screen position
    // equals its 8 units turned into pixels.
    EXPECT_EQ(rect.left, unit.left);
    EXPECT_TRUE(EndDialog(dialog, 5));  // a modeless dialog is only hidden
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
    // EndDialog has only hidden this window, so the test has to destroy it itself.
    DestroyWindow(dialog);

    Script child;
    HWND panel = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(102), owner, ScriptProc,
                                    reinterpret_cast<LPARAM>(&child));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GetParent(panel), owner);
    EXPECT_TRUE(IsChild(owner, panel));
    // BM_CLICK is sent, so the command has been recorded by the time the call returns and no
    // pumping is needed.
    SendDlgItemMessageW(panel, 30, BM_CLICK, 0, 0);
    EXPECT_EQ(child.commands, std::vector<WPARAM>{MAKEWPARAM(30, BN_CLICKED)});
    // Destroying the parent takes the child dialog with it, which the next check confirms.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(panel));
}

// A modeless copy of dialog 100, shown, for the controls' tests.
class ControlsTest : public ::testing::Test {
public:
    void SetUp() override {
        m_dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(100), nullptr, ScriptProc,
                                      reinterpret_cast<LPARAM>(&m_script));
        ASSERT_NE(m_dialog, nullptr);
        ShowWindow(m_dialog, SW_SHOW);
        Pump();
        // Creating and showing the dialog can send commands such as the edit's focus
        // notifications; tests start counting from an empty list.
        m_script.commands.clear();
    }
    // The window goes before the fixture's members do, so messages sent during destruction still
    // find m_script alive.
    void TearDown() override { DestroyWindow(m_dialog); }

    HWND Item(int id) { return GetDlgItem(m_dialog, id); }
    LRESULT Send(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessageW(m_dialog, id, msg, wParam, lParam);
    }
    // Sends characters straight to the control, which needs neither the focus nor a message loop.
    void Type(int id, const std::u16string& keys) {
        for (char16_t c : keys)
            Send(id, WM_CHAR, c);
    }
    // Matches both halves of the wParam, so other controls and other codes of the same control are
    // not counted.
    int Count(int id, WORD code) const {
        int n = 0;
        for (WPARAM w : m_script.commands)
            n += (LOWORD(w) == id && HIWORD(w) == code);
        return n;
    }
    // A pixel of the window's client area (a window's DC leaves its children out).
    static COLORREF Pixel(HWND window, int x, int y) {
        HDC dc = GetDC(window);
        COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return color;
    }

    Script m_script;
    HWND m_dialog = nullptr;
};

TEST_F(ControlsTest, ButtonsClickAndCheck) {
    // The check box toggles on each click; the radio buttons of a group exclude each other.
    Send(12, BM_CLICK);
    EXPECT_EQ(Send(12, BM_GETCHECK), BST_CHECKED);
    Send(12, BM_CLICK);
    EXPECT_EQ(Send(12, BM_GETCHECK), BST_UNCHECKED);
    // Clicking the second radio button has to clear the first.
    Send(14, BM_CLICK);
    Send(15, BM_CLICK);
    EXPECT_EQ(Send(14, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Send(15, BM_GETCHECK), BST_CHECKED);
    Send(12, BM_SETCHECK, BST_INDETERMINATE);  // not a three-state box
    EXPECT_EQ(Send(12, BM_GETCHECK), BST_CHECKED);
    Send(IDOK, BM_SETCHECK, BST_CHECKED);  // a push button has no check
    EXPECT_EQ(Send(IDOK, BM_GETCHECK), BST_UNCHECKED);
    // Four clicks give four commands; the BM_SETCHECK calls change the state without adding any.
    EXPECT_EQ(m_script.commands,
              (std::vector<WPARAM>{MAKEWPARAM(12, BN_CLICKED), MAKEWPARAM(12, BN_CLICKED),
                                   MAKEWPARAM(14, BN_CLICKED), MAKEWPARAM(15, BN_CLICKED)}));
}

// Drives the button with raw mouse messages. It must look pushed while held, click only if
// released inside, and be up again afterwards in every case.
TEST_F(ControlsTest, ATapClicksOnlyWhenReleasedInside) {
    struct Case {
        const char* what;
        LPARAM release;
        bool enabled;
        int clicks;
    };
    const Case kCases[] = {
        {"released inside", MAKELPARAM(5, 5), true, 1},
        {"dragged off and released outside", MAKELPARAM(-20, 5), true, 0},
        {"disabled", MAKELPARAM(5, 5), false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The cases share one button, so the list is emptied and the enabled state set anew for
        // each.
        m_script.commands.clear();
        EnableWindow(Item(IDOK), c.enabled);
        if (c.enabled) {  // a disabled window gets no input from the panel
            Send(IDOK, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            EXPECT_EQ(Send(IDOK, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
            // The move comes before the release, as in a real drag. The x of -20 is packed into 16
            // bits, so the button must read it as signed to see it as outside.
            Send(IDOK, WM_MOUSEMOVE, MK_LBUTTON, c.release);
            Send(IDOK, WM_LBUTTONUP, 0, c.release);
        } else {
            // Even a click requested by message must do nothing on a disabled button.
            Send(IDOK, BM_CLICK);
        }
        EXPECT_EQ(Count(IDOK, BN_CLICKED), c.clicks);
        EXPECT_EQ(Send(IDOK, BM_GETSTATE) & BST_PUSHED, 0);
    }
}

// Each case sets a text and a selection, types the keys, then compares the text and the number of
// EN_CHANGE notifications.
TEST_F(ControlsTest, EditTakesTypingWithinItsRules) {
    struct Case {
        const char* what;
        std::u16string start;
        // EM_SETSEL's start and end; 65535 lies beyond the text, and the first case shows that it
        // lands at the end.
        int selFrom, selTo;
        std::function<void(ControlsTest&)> setUp;
        std::u16string keys;
        std::u16string result;
        // Counted per key that the edit accepts: typing abcd under a limit of 3 gives three, and a
        // refused key gives none.
        int changes;
    };
    const Case kCases[] = {
        {"appends after selecting the end", u"ab", 65535, 65535, nullptr, u"cd", u"abcd", 2},
        {"replaces the selection", u"hello", 1, 4, nullptr, u"X", u"hXo", 1},
        {"backspace removes before the caret", u"abc", 3, 3, nullptr, u"\b\b", u"a", 2},
        {"backspace removes the selection", u"abc", 0, 2, nullptr, u"\b", u"c", 1},
        {"backspace at the start does nothing new", u"ab", 0, 0, nullptr, u"\b", u"ab", 1},
        {"control characters are not text", u"", 0, 0, nullptr, u"\r\x1b\t", u"", 0},
        {"the limit stops typing", u"", 0, 0,
         [](ControlsTest& t) { t.Send(11, EM_LIMITTEXT, 3); }, u"abcd", u"abc", 3},
        {"read-only refuses", u"keep", 4, 4,
         [](ControlsTest& t) { t.Send(11, EM_SETREADONLY, TRUE); }, u"x\b", u"keep", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The cases share one edit, so a limit or read-only state from an earlier case is undone
        // first; a limit of 0 restores the default.
        Send(11, EM_SETREADONLY, FALSE);
        Send(11, EM_LIMITTEXT, 0);
        SetDlgItemTextW(m_dialog, 11, c.start.c_str());
        Send(11, EM_SETSEL, static_cast<WPARAM>(c.selFrom), c.selTo);
        if (c.setUp)
            c.setUp(*this);
        // Comes after the text is set, so notifications from the preparation are not counted as
        // typing.
        m_script.commands.clear();
        Type(11, c.keys);
        EXPECT_EQ(TextOf(m_dialog, 11), c.result);
        EXPECT_EQ(Count(11, EN_CHANGE), c.changes);
    }
    EXPECT_EQ(Count(11, EN_MAXTEXT), 0);
}

TEST_F(ControlsTest, EditKeysMoveTheCaretAndReportTheSelection) {
    SetDlgItemTextW(m_dialog, 11, u"abcd");
    // End puts the caret at 4 and Left moves it to 3, so the X goes in between c and d.
    Send(11, WM_KEYDOWN, VK_END);
    Send(11, WM_KEYDOWN, VK_LEFT);
    Type(11, u"X");
    EXPECT_EQ(TextOf(m_dialog, 11), u"abcXd");
    Send(11, WM_KEYDOWN, VK_HOME);
    Send(11, WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(TextOf(m_dialog, 11), u"bcXd");
    // The ends are given backwards; the edit must report them in order, as 1 and 3.
    Send(11, EM_SETSEL, 3, 1);
    DWORD from = 0, to = 0;
    // EM_GETSEL answers in two ways, packed in the result and through the two pointers, and both
    // must agree.
    EXPECT_EQ(Send(11, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to)),
              MAKELONG(1, 3));
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(to, 3u);
    // Replaces characters 1 and 2 of bcXd, the c and the X, which leaves b--d.
    Send(11, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"--"));
    EXPECT_EQ(TextOf(m_dialog, 11), u"b--d");
    EXPECT_TRUE(Send(11, EM_GETMODIFY));
}

TEST_F(ControlsTest, NumberEditAndFocusNotifications) {
    Script script;
    HWND other = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(101), nullptr, ScriptProc,
                                    reinterpret_cast<LPARAM>(&script));
    ASSERT_NE(other, nullptr);
    HWND number = GetDlgItem(other, 22);
    // The edit in template 101 takes digits only: of 1a2-3 it keeps 123 and drops the letter and
    // the minus sign.
    for (char16_t c : std::u16string(u"1a2-3"))
        SendMessageW(number, WM_CHAR, c, 0);
    EXPECT_EQ(TextOf(other, 22), u"123");
    // The focus starts on another control of the dialog, so the next SetFocus is a real change and
    // is reported.
    SetFocus(GetDlgItem(other, 20));
    script.commands.clear();
    SetFocus(number);
    SetFocus(GetDlgItem(other, 20));
    EXPECT_EQ(script.commands, (std::vector<WPARAM>{MAKEWPARAM(22, EN_SETFOCUS),
                                                    MAKEWPARAM(22, EN_KILLFOCUS)}));
    DestroyWindow(other);
}

TEST_F(ControlsTest, PaintsFaceFieldAndCheckMark) {
    // Painting must have finished before pixels are read back, so pending updates are forced and
    // the queue is emptied.
    UpdateWindow(m_dialog);
    Pump();
    RECT edit, ok, box;
    GetClientRect(Item(11), &edit);
    GetClientRect(Item(IDOK), &ok);
    GetClientRect(Item(12), &box);
    const COLORREF face = RGB(192, 192, 192);
    EXPECT_EQ(Pixel(m_dialog, 2, 2), face);                              // the dialog
    EXPECT_EQ(Pixel(Item(11), edit.right - 4, 4), RGB(255, 255, 255));  // the edit's field
    EXPECT_EQ(Pixel(Item(IDOK), ok.right / 2, 3), face);                 // the button's face
    // Inside the check box: white unchecked, a dark mark once checked.
    const int boxTop = (box.bottom - 13) / 2;
    auto darkInBox = [&] {
        int dark = 0;
        // Scans 9 by 9 pixels inside the 13 pixel box, leaving out 2 at each edge for its frame.
        // In a control 19 pixels high, boxTop is 3 and y runs from 5 to 13.
        for (int y = boxTop + 2; y < boxTop + 11; ++y)
            for (int x = 2; x < 11; ++x)
                dark += Pixel(Item(12), x, y) == RGB(0, 0, 0);
        return dark;
    };
    EXPECT_EQ(darkInBox(), 0);
    Send(12, BM_SETCHECK, BST_CHECKED);
    UpdateWindow(m_dialog);
    Pump();
    // Asks for more than five black pixels rather than an exact picture, so the mark's shape can
    // change without failing the test.
    EXPECT_GT(darkInBox(), 5);
}

}  // namespace
