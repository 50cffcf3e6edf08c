// CTabBar: leafread's left column (Home and the four tab radios) and the right column of the
// current tab (Close and the tab's buttons), as two control tables the main table paints and
// hit-tests as groups. The Documents column holds Autoscroll and Stop in one place, one of them
// shown.
#pragma once

#include "skin_bitmaps.h"

#include "uikit/ui_records.h"

#include <windows.h>

namespace leafread {

enum class Tab { kDocuments = 0, kFiles = 1, kBookmark = 2, kSettings = 3 };
inline constexpr int kTabCount = 4;

class CTabBar {
public:
    explicit CTabBar(SkinBitmaps& bitmaps);
    CTabBar(const CTabBar&) = delete;
    CTabBar& operator=(const CTabBar&) = delete;

    UICTRL* LeftColumn() { return m_left; }
    // The current tab's column.
    UICTRL* RightColumn() { return m_right[static_cast<int>(m_tab)]; }
    UICTRL* ColumnOf(Tab tab) { return m_right[static_cast<int>(tab)]; }

    // Only this tab's radio on, and its column current.
    void Highlight(Tab tab);
    Tab Current() const { return m_tab; }
    bool RadioOn(Tab tab) const { return m_radios[static_cast<int>(tab)].state != 0; }
    // Stop in Autoscroll's place while auto-scroll runs.
    void ShowStop(bool scrolling);
    bool StopShown() const;

private:
    struct Face {
        UIIMAGE normal;
        UIIMAGE pressed;
    };
    struct Button {
        UICMD command;
        UIBUTTON button;
    };
    void MakeFaces(SkinBitmaps& bitmaps);
    Face& FaceOf(UINT bitmapId);
    UIIMAGE* Normal(UINT bitmapId);
    UIIMAGE* Pressed(UINT bitmapId);
    void BuildLeft();
    void BuildRight(SkinBitmaps& bitmaps);
    UICTRL ButtonRecord(int x, int y, int h, UINT bitmapId, UINT message, WPARAM down, WPARAM up);

    static constexpr int kFaceCount = 19;
    static constexpr int kButtonCount = 24;
    Face m_faces[kFaceCount]{};
    UINT m_faceIds[kFaceCount]{};
    Button m_buttons[kButtonCount]{};
    int m_buttonsUsed = 0;
    UIIMAGE m_leftBackground{};
    UIIMAGE m_rightBackground{};
    UIMSG m_radioMessages[kTabCount]{};
    UITOGGLE m_radios[kTabCount]{};
    UICTRL m_left[8]{};
    UICTRL m_right[kTabCount][9]{};
    Tab m_tab = Tab::kFiles;
};

}  // namespace leafread
