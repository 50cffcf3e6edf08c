// foldernav's button columns: the 16-record control table (two colour fills on the left, Home
// and the three layout radios in the left column, Close, the two interchangeable sets of three
// buttons, Folder, Delete and New Folder in the right one) and its 14 two-faced bitmaps. Every
// button posts WM_USER with its command code when it is released; a radio posts its code when
// it is pressed while off.
#pragma once

#include "uikit/ui_records.h"

#include <windows.h>

namespace foldernav {

// Commands (WM_USER, wParam).
enum BrowserCommand : DWORD {
    kCommandHome = 0,
    kCommandClose = 1,
    kCommandPageUp = 2,
    kCommandPageDown = 3,
    kCommandDelete = 4,
    kCommandEnter = 5,
    kCommandFolder = 6,
    kCommandNewFolder = 7,
    kCommandCopy = 8,
    kCommandCut = 9,
    kCommandPaste = 10,
    kCommandLayoutNormal = 11,
    kCommandLayoutExpandL = 12,
    kCommandLayoutExpandR = 13,
};

inline constexpr int kLayoutCount = 3;  // 0 Normal, 1 Expand L, 2 Expand R

class BrowserControls {
public:
    BrowserControls();
    ~BrowserControls();
    BrowserControls(const BrowserControls&) = delete;
    BrowserControls& operator=(const BrowserControls&) = delete;

    // Loads the 14 bitmaps from the program's resources (older handles deleted first).
    void LoadBitmaps(HINSTANCE instance);
    void DeleteBitmaps();

    UICTRL* Table() { return m_table; }
    // Only the chosen layout's radio on.
    void SetLayoutRadio(int mode);
    // The normal set (Page Up, Page Down, Enter) for 0, the edit set (Copy, Cut, Paste) else.
    void ShowButtonSet(int set);
    bool RadioOn(int mode) const { return m_radios[mode].state != 0; }

private:
    struct Face {
        UIBITMAP bitmap;
        UIIMAGE left;   // normal
        UIIMAGE right;  // pressed
    };
    Face& FaceOf(UINT resourceId);

    Face m_faces[14];
    UICMD m_commands[12]{};
    UIBUTTON m_buttons[12]{};
    UIMSG m_radioMessages[kLayoutCount]{};
    UITOGGLE m_radios[kLayoutCount]{};
    UICTRL m_table[17]{};
};

}  // namespace foldernav
