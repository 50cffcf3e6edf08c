// pictora's one control table (35 records: the picture area, the information panel and its
// buttons, the tab column, the command column, the fit and rotate buttons, the 3D button, the
// empty-view mark and the cartoon hint) and the 59 bitmaps its records draw from. The table is
// edited in place: the layout shows records per view mode and sets the command column's six
// buttons; the viewer's paint and pointer handling hand it to the toolkit.
#pragma once

#include "viewer_commands.h"

#include "uikit/ui_records.h"

#include <windows.h>

namespace pictora {

// Records of the table the viewer names.
enum ControlRecord : int {
    kRecordPictureArea = 3,
    kRecordInfoPanel = 4,
    kRecordInfoToggle = 5,
    kRecordInfoIcon = 6,
    kRecordInfoPrev = 7,
    kRecordInfoNext = 8,
    kRecordHome = 13,
    kRecordFirstTab = 14,
    kRecordExit = 20,
    kRecordFirstColumn = 21,
    kRecordFitWidth = 27,
    kRecordFitHeight = 28,
    kRecordRotateLeft = 29,
    kRecordRotateRight = 30,
    kRecord3D = 31,
    kRecordEmptyMark = 32,
    kRecordHint = 33,
    kRecordEnd = 34,
    kRecordCount = 35,
};
inline constexpr int kColumnButtons = 6;
inline constexpr int kTabCount = 6;
inline constexpr int kBitmapCount = 56;
inline constexpr int kBitmapCount3D = 59;

// View modes.
enum ViewMode : int {
    kModePicture = 0,
    kModeThumbnail = 1,
    kModeFiles = 2,
    kModeSlide = 3,
    kModeSlideShow = 4,
    kModeCartoon = 5,
    kModeSettings = 6,
};

class ViewerControls {
public:
    // The table with records 3 on hidden; the two owner-draw records call these.
    ViewerControls(UIOwnerDraw drawPictureArea, UIOwnerDraw drawInfoPanel, HFONT* font);
    ~ViewerControls();
    ViewerControls(const ViewerControls&) = delete;
    ViewerControls& operator=(const ViewerControls&) = delete;

    // Loads the 56 bitmaps (59 with the 3D ones); entries holding one have it deleted first.
    // The number that loaded.
    int LoadBitmaps(HINSTANCE instance, bool with3D);
    void DeleteBitmaps();

    UICTRL* Table() { return m_table; }
    UICTRL& Record(int index) { return m_table[index]; }
    bool Visible(int index) const { return m_table[index].visible != 0; }
    void Show(int index, bool visible) { m_table[index].visible = visible ? 1 : 0; }
    void ShowRange(int first, int last, bool visible);
    // A visible button or tab lies under the point: the toolkit takes the press.
    bool HitsControl(int x, int y) const;

    // Only the tab of `mode` on (the slide show keeps Slide Show's).
    void SelectTab(int mode);
    bool TabOn(int tab) const { return m_tabs[tab].state != 0; }
    // Sets the six column buttons of a mode (faces and commands); hidden slots for "-".
    void SetColumn(int mode);
    // The command column slot's command, or -1 when the slot has none in this mode.
    int ColumnCommand(int slot) const;
    // The information panel's toggle: the collapse button when `open`, else the expand one.
    void SetInfoToggle(bool open);
    bool InfoOpen() const { return m_infoOpen; }
    // The 3D button's cell: 0 the 3D OFF cell, 1 L, 2 R.
    void Set3DCell(int cell);
    int Cell3D() const { return m_cell3D; }
    // The empty-view mark of a mode (none for modes without one) at the area's corner.
    bool PlaceEmptyMark(int mode, const XYWH& area);
    // The cartoon hint (the 3D one when `stereo`) at the area's corner.
    void PlaceHint(bool stereo, const XYWH& area);

private:
    struct Face;
    Face* FaceOf(UINT resourceId);
    void SetButton(int record, UINT resourceId, int command);

    struct Face {
        UIBITMAP bitmap{};
        UIIMAGE normal{};
        UIIMAGE pressed{};
    };
    Face m_faces[kBitmapCount3D];
    UICMD m_commands[kRecordCount]{};
    UIBUTTON m_buttons[kRecordCount]{};
    UIMSG m_tabMessages[kTabCount]{};
    UITOGGLE m_tabs[kTabCount]{};
    int m_columnCommands[kColumnButtons]{};
    UIIMAGE m_markImage{};
    UIIMAGE m_hintImage{};
    UIIMAGE m_infoIcon{};
    UIIMAGE m_cells3D[3][2]{};
    UIIMAGE m_infoFaces[2][2]{};
    UIIMAGE m_nextPageFaces[2]{};
    bool m_infoOpen = false;
    int m_cell3D = 0;
    UICTRL m_table[kRecordCount]{};
};

}  // namespace pictora
