// The viewer's control table and its bitmaps.
#include "viewer_controls.h"

#include <iterator>

namespace pictora {
namespace {

// Resources 101..165 in the order of the device's bitmap table; the last three only on the 3D
// model.
constexpr UINT kBitmapOrder[kBitmapCount3D] = {
    108, 109, 110, 146, 147, 148, 145, 101, 113, 102, 104, 105, 103, 106, 107,
    114, 115, 116, 117, 118, 119, 132, 133, 134, 135, 143, 144, 120, 121, 159,
    160, 124, 125, 126, 127, 128, 129, 153, 130, 131, 156, 157, 137, 138, 139,
    136, 149, 150, 151, 154, 152, 155, 141, 142, 161, 162, 163, 164, 165};

// Roles of the bitmaps the table draws. Buttons and tabs are two faces side by side (normal
// left, pressed or on right), each 55 pixels wide.
enum Bitmap : UINT {
    kBmpHome = 101,
    kBmpExit = 102,
    kBmpTabPictures = 103,
    kBmpTabSlide = 104,
    kBmpTabCartoon = 105,
    kBmpTabThumbnail = 106,
    kBmpTabFiles = 107,
    kBmpMarkPicture = 108,
    kBmpMarkSlide = 109,
    kBmpMarkCartoon = 110,
    kBmpTabSettings = 113,
    kBmpNext = 114,
    kBmpPrev = 115,
    kBmpZoomIn = 116,
    kBmpZoomOut = 117,
    kBmpFit = 118,
    kBmpRotate = 119,
    kBmpWidth = 120,
    kBmpHeight = 121,
    kBmpRotateLeft = 124,
    kBmpRotateRight = 125,
    kBmpUp = 126,
    kBmpDown = 127,
    kBmpRight = 128,
    kBmpLeft = 129,
    kBmpEnter = 130,
    kBmpFolder = 131,
    kBmpPageUp = 132,
    kBmpPageDown = 133,
    kBmpDelete = 134,
    kBmpFaster = 135,
    kBmpSlower = 136,
    kBmpPlay = 137,
    kBmpTvOut = 138,
    kBmpIncrease = 139,
    kBmpDecrease = 141,
    kBmpReset = 142,
    kBmpHint = 145,
    kBmpInfoToggle = 146,  // expand normal, pressed; collapse normal, pressed: 24x24 cells
    kBmpInfoPages = 147,   // previous normal, pressed; next normal, pressed: 90x25 cells
    kBmpInfoIcon = 148,
    kBmpHint3D = 164,
    kBmp3D = 165,  // 3D OFF, L, R: 48x52 cells
};
constexpr int kFaceWidth = 55;
// These sizes serve both as the source cell cut from the bitmap and as the record's size on
// screen, so the bottom-right placement in PlaceEmptyMark and PlaceHint relies on them too.
constexpr int kMarkW = 199, kMarkH = 107;
constexpr int kHintW = 205, kHintH = 80;

// One slot of the command column: a face and its command.
struct ColumnButton {
    UINT bitmap;
    int command;
};
// The command marks an empty slot, not the bitmap: SetColumn tests for a negative command, because
// 0 is a real one, VCMD_HOME.
constexpr ColumnButton kNone{0, -1};
// Per mode, slots 21..26 top to bottom.
constexpr ColumnButton kColumns[7][kColumnButtons] = {
    {{kBmpNext, VCMD_NEXT},
     {kBmpPrev, VCMD_PREV},
     {kBmpZoomIn, VCMD_ZOOM_IN},
     {kBmpZoomOut, VCMD_ZOOM_OUT},
     {kBmpFit, VCMD_FIT_MENU},
     {kBmpRotate, VCMD_ROTATE_MENU}},
    {{kBmpUp, VCMD_UP},
     {kBmpDown, VCMD_DOWN},
     {kBmpRight, VCMD_NEXT},
     {kBmpLeft, VCMD_PREV},
     {kBmpEnter, VCMD_ENTER},
     {kBmpFolder, VCMD_FOLDER}},
    {{kBmpPageUp, VCMD_UP},
     {kBmpPageDown, VCMD_DOWN},
     {kBmpEnter, VCMD_ENTER},
     {kBmpFolder, VCMD_FOLDER},
     {kBmpDelete, VCMD_DELETE},
     kNone},
    {{kBmpNext, VCMD_NEXT},
     {kBmpPrev, VCMD_PREV},
     {kBmpFaster, VCMD_FASTER},
     {kBmpSlower, VCMD_SLOWER},
     {kBmpPlay, VCMD_PLAY},
     {kBmpTvOut, VCMD_TV_OUT}},
    {kNone, kNone, kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone, kNone, kNone},
    {{kBmpUp, VCMD_UP},
     {kBmpDown, VCMD_DOWN},
     {kBmpIncrease, VCMD_NEXT},
     {kBmpDecrease, VCMD_PREV},
     {kBmpReset, VCMD_RESET},
     kNone},
};

// Tabs, top to bottom (records 14..19): the mode each stands for, its face and command.
struct TabSpec {
    // kModeSlideShow has no row of its own; SelectTab maps it to kModeSlide before comparing.
    int mode;
    UINT bitmap;
    int command;
};
constexpr TabSpec kTabs[kTabCount] = {
    {kModePicture, kBmpTabPictures, VCMD_TAB_PICTURES},
    {kModeSlide, kBmpTabSlide, VCMD_TAB_SLIDESHOW},
    {kModeCartoon, kBmpTabCartoon, VCMD_TAB_CARTOON},
    {kModeThumbnail, kBmpTabThumbnail, VCMD_TAB_THUMBNAIL},
    {kModeFiles, kBmpTabFiles, VCMD_TAB_FILES},
    {kModeSettings, kBmpTabSettings, VCMD_TAB_SETTINGS},
};

// Fixed buttons: record, face, command.
struct FixedButton {
    int record;
    UINT bitmap;
    int command;
};
constexpr FixedButton kFixedButtons[] = {
    {kRecordHome, kBmpHome, VCMD_HOME},
    {kRecordExit, kBmpExit, VCMD_EXIT},
    {kRecordFitWidth, kBmpWidth, VCMD_FIT_WIDTH},
    {kRecordFitHeight, kBmpHeight, VCMD_FIT_HEIGHT},
    {kRecordRotateLeft, kBmpRotateLeft, VCMD_ROTATE_LEFT},
    {kRecordRotateRight, kBmpRotateRight, VCMD_ROTATE_RIGHT},
};

struct Place {
    int record, x, y, w, h;
    UINT type;
};
// Screen positions of the records that don't follow a regular step. Records 14..19 and 21..26 are
// absent because the constructor computes them. The fit and rotate choices stand directly left of
// their column slots: slot 4 starts at y 318 and slot 5 at 383, and the buttons beside them take x
// 690 and 635 at those same heights.
constexpr Place kPlaces[] = {
    {0, 0, 0, 0, 0, kUiBackgroundMode},
    {1, 0, 0, 0, 0, kUiSelectObject},
    {2, 0, 0, 0, 0, kUiTextColor},
    {3, 55, 0, 690, 480, kUiOwnerDraw},
    {4, 300, 10, 435, 420, kUiOwnerDraw},
    {5, 709, 12, 24, 24, kUiButton},
    {6, 300, 10, 21, 28, kUiImage},
    {7, 390, 386, 90, 25, kUiButton},
    {8, 553, 386, 90, 25, kUiButton},
    {9, 0, 448, 54, 32, kUiColorFill},
    {10, 54, 448, 1, 32, kUiColorFill},
    {11, 746, 318, 54, 162, kUiColorFill},
    {12, 745, 318, 1, 162, kUiColorFill},
    {13, 0, 0, 55, 58, kUiButton},
    {20, 745, 0, 55, 58, kUiButton},
    {27, 690, 318, 55, 65, kUiButton},
    {28, 635, 318, 55, 65, kUiButton},
    {29, 690, 383, 55, 65, kUiButton},
    {30, 635, 383, 55, 65, kUiButton},
    {31, 689, 6, 48, 52, kUiButton},
    {32, 0, 0, kMarkW, kMarkH, kUiImage},
    {33, 0, 0, kHintW, kHintH, kUiImage},
    {34, 0, 0, 0, 0, kUiEnd},
};

// A cell keeps the address of the UIBITMAP, not the GDI handle. LoadBitmaps can therefore replace
// the handle later without the cells being rebuilt, but the UIBITMAP has to stay where it is.
UIIMAGE Cell(UIBITMAP* bitmap, int x, int w, int h) {
    return {bitmap, x, 0, w, h, SRCCOPY, kUiNoColor, 0, 0};
}

}  // namespace

// Links the whole table before a single bitmap is loaded. The records point into arrays of this
// same object, which is why copying is deleted: a copy's table would still refer to the original's
// buttons and faces.
ViewerControls::ViewerControls(UIOwnerDraw drawPictureArea, UIOwnerDraw drawInfoPanel,
                               HFONT* font) {
    // The resource ids go in first, since FaceOf finds a face by its id and the rest of the
    // constructor depends on it.
    for (int i = 0; i < kBitmapCount3D; ++i)
        m_faces[i].bitmap.resourceId = kBitmapOrder[i];
    for (const Place& place : kPlaces)
        m_table[place.record] = {0, 0, place.x, place.y, place.w, place.h, place.type, 0};
    // Six buttons of 65 pixels below the 58-pixel exit button: slot 0 starts at y 58, slot 5 at
    // 383 and ends at 448. The positions must be set before SetColumn runs, because SetButton
    // reads the height from the record.
    for (int i = 0; i < kColumnButtons; ++i)
        m_table[kRecordFirstColumn + i] = {0, 0, 745, 58 + 65 * i, 55, 65, kUiButton, 0};
    m_table[0].data = 1;  // transparent text background
    // The record holds the address of the caller's font handle, so the handle may be filled in
    // after this constructor, but the variable must outlive the table.
    m_table[1].data = font;
    m_table[2].data = 0;
    // Records 9 and 11 are the grey areas at the foot of the left and right columns; 10 and 12 are
    // the one-pixel lines along their inner edges.
    m_table[9].data = 0xC1C1C1;
    m_table[10].data = 0xDDDDDD;
    m_table[11].data = 0xC1C1C1;
    m_table[12].data = 0xDDDDDD;
    // The three leading records only set drawing state and have no area of their own, so they
    // start switched on while the others wait for the layout.
    m_table[0].visible = m_table[1].visible = m_table[2].visible = 1;
    m_table[kRecordPictureArea].data = drawPictureArea;
    m_table[kRecordInfoPanel].data = drawInfoPanel;

    for (const FixedButton& button : kFixedButtons)
        SetButton(button.record, button.bitmap, button.command);
    for (int i = 0; i < kTabCount; ++i) {
        Face* face = FaceOf(kTabs[i].bitmap);
        face->normal = Cell(&face->bitmap, 0, kFaceWidth, 65);
        face->pressed = Cell(&face->bitmap, kFaceWidth, kFaceWidth, 65);
        m_tabMessages[i] = {WM_USER, static_cast<DWORD>(kTabs[i].command), 0};
        // A radio posts its "off" message as it turns on.
        m_tabs[i] = {0, nullptr, &m_tabMessages[i], &face->pressed, &face->normal};
        m_table[kRecordFirstTab + i] = {0, 0, 0, 58 + 65 * i, 55, 65, kUiRadio, &m_tabs[i]};
    }

    Face* info = FaceOf(kBmpInfoToggle);
    for (int state = 0; state < 2; ++state)
        for (int face = 0; face < 2; ++face)
            m_infoFaces[state][face] = Cell(&info->bitmap, (state * 2 + face) * 24, 24, 24);
    // The first message of the pair stays zero; the command sits in the second, `up`. The faces
    // are null only until SetInfoToggle fills them in below.
    m_commands[kRecordInfoToggle] = {{0, 0, 0}, {WM_USER, VCMD_INFO_SHOW, 0}};
    m_buttons[kRecordInfoToggle] = {
        kUiNormal, &m_commands[kRecordInfoToggle], nullptr, nullptr, nullptr, 0, nullptr};
    m_table[kRecordInfoToggle].data = &m_buttons[kRecordInfoToggle];
    SetInfoToggle(true);  // the panel starts expanded

    Face* pages = FaceOf(kBmpInfoPages);
    pages->normal = Cell(&pages->bitmap, 0, 90, 25);
    pages->pressed = Cell(&pages->bitmap, 90, 90, 25);
    m_commands[kRecordInfoPrev] = {{0, 0, 0}, {WM_USER, VCMD_INFO_PAGE_PREV, 0}};
    m_buttons[kRecordInfoPrev] = {
        kUiNormal, &m_commands[kRecordInfoPrev], &pages->normal, &pages->pressed, nullptr, 0,
        nullptr};
    m_table[kRecordInfoPrev].data = &m_buttons[kRecordInfoPrev];
    // Both page buttons share one bitmap, and a Face has room for a single normal and pressed
    // pair, already used by the previous button. The next button therefore keeps its two cells in
    // an array of its own.
    m_nextPageFaces[0] = Cell(&pages->bitmap, 180, 90, 25);  // the strip's right half
    m_nextPageFaces[1] = Cell(&pages->bitmap, 270, 90, 25);
    m_commands[kRecordInfoNext] = {{0, 0, 0}, {WM_USER, VCMD_INFO_PAGE_NEXT, 0}};
    m_buttons[kRecordInfoNext] = {kUiNormal,
                                  &m_commands[kRecordInfoNext],
                                  &m_nextPageFaces[0],
                                  &m_nextPageFaces[1],
                                  nullptr,
                                  0,
                                  nullptr};
    m_table[kRecordInfoNext].data = &m_buttons[kRecordInfoNext];

    Face* icon = FaceOf(kBmpInfoIcon);
    m_infoIcon = Cell(&icon->bitmap, 0, 21, 28);
    m_table[kRecordInfoIcon].data = &m_infoIcon;

    // Cells at x 0, 48 and 96. Normal and pressed are the same cell, so this button shows its
    // state and doesn't change while held down.
    Face* cells = FaceOf(kBmp3D);
    for (int cell = 0; cell < 3; ++cell)
        m_cells3D[cell][0] = m_cells3D[cell][1] = Cell(&cells->bitmap, cell * 48, 48, 52);
    m_commands[kRecord3D] = {{0, 0, 0}, {WM_USER, VCMD_3D, 0}};
    m_buttons[kRecord3D] = {kUiNormal, &m_commands[kRecord3D], nullptr, nullptr, nullptr, 0,
                            nullptr};
    m_table[kRecord3D].data = &m_buttons[kRecord3D];
    Set3DCell(0);

    m_table[kRecordEmptyMark].data = &m_markImage;
    m_table[kRecordHint].data = &m_hintImage;
    // The picture mode fills all six slots, so from here on each column record has button data,
    // even in a mode that leaves a slot empty.
    SetColumn(kModePicture);
}

ViewerControls::~ViewerControls() {
    DeleteBitmaps();
}

// A linear search by resource id. The callers use the result without a null test, so a new Bitmap
// value must also be added to kBitmapOrder. The 3D entries are found on any model; without
// LoadBitmaps' 3D option their handle just stays null.
ViewerControls::Face* ViewerControls::FaceOf(UINT resourceId) {
    for (Face& face : m_faces)
        if (face.bitmap.resourceId == resourceId)
            return &face;
    return nullptr;
}

// Binds a 55-pixel-wide button to its face and command. The cells are stored in the bitmap's
// shared Face, so two records drawing the same bitmap would also share its cell height.
void ViewerControls::SetButton(int record, UINT resourceId, int command) {
    Face* face = FaceOf(resourceId);
    // The record must already be placed: its height becomes the cell height, 58 for home and exit,
    // 65 for the others.
    int h = m_table[record].h;
    face->normal = Cell(&face->bitmap, 0, kFaceWidth, h);
    face->pressed = Cell(&face->bitmap, kFaceWidth, kFaceWidth, h);
    m_commands[record] = {{0, 0, 0}, {WM_USER, static_cast<DWORD>(command), 0}};
    m_buttons[record] = {kUiNormal, &m_commands[record], &face->normal, &face->pressed, nullptr, 0,
                         nullptr};
    m_table[record].data = &m_buttons[record];
}

// The result can be compared with 56 or 59 to see whether something is missing; a failed load
// doesn't stop the loop.
int ViewerControls::LoadBitmaps(HINSTANCE instance, bool with3D) {
    int count = with3D ? kBitmapCount3D : kBitmapCount;
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        UIBITMAP& bitmap = m_faces[i].bitmap;
        if (bitmap.bitmap)
            DeleteObject(bitmap.bitmap);
        // Stored even when it is null, so the handle just deleted can't be left behind in the
        // entry.
        bitmap.bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(bitmap.resourceId));
        if (bitmap.bitmap)
            ++loaded;
    }
    return loaded;
}

// Goes through all 59 entries whichever set was loaded. Clearing each handle lets the destructor
// run after an explicit call without deleting a handle twice.
void ViewerControls::DeleteBitmaps() {
    for (Face& face : m_faces) {
        if (face.bitmap.bitmap)
            DeleteObject(face.bitmap.bitmap);
        face.bitmap.bitmap = nullptr;
    }
}

void ViewerControls::ShowRange(int first, int last, bool visible) {
    for (int i = first; i <= last; ++i)
        Show(i, visible);
}

bool ViewerControls::HitsControl(int x, int y) const {
    for (const UICTRL& record : m_table) {
        bool control = record.type == kUiButton || record.type == kUiRadio;
        // The right and bottom edges are exclusive, so neighbours don't both claim a point: home
        // covers y 0 to 57, and y 58 already belongs to the first tab. Hidden records are passed
        // over.
        if (control && record.visible && x >= record.x && x < record.x + record.w &&
            y >= record.y && y < record.y + record.h)
            return true;
    }
    return false;
}

void ViewerControls::SelectTab(int mode) {
    int shown = mode == kModeSlideShow ? kModeSlide : mode;
    // Writes each tab's state, so the one that was on goes off in the same pass. No message is
    // posted and nothing is repainted from here.
    for (int i = 0; i < kTabCount; ++i)
        m_tabs[i].state = kTabs[i].mode == shown ? 1 : 0;
}

// `mode` indexes kColumns directly and must be a ViewMode value; the rows there follow the order
// of that enum.
void ViewerControls::SetColumn(int mode) {
    for (int slot = 0; slot < kColumnButtons; ++slot) {
        const ColumnButton& spec = kColumns[mode][slot];
        m_columnCommands[slot] = spec.command;
        // An empty slot keeps the button of the mode before. Going from pictures to files leaves
        // the rotate button's data in slot 5, so the caller has to hide the slot, which
        // ColumnCommand reports as -1.
        if (spec.command < 0)
            continue;
        SetButton(kRecordFirstColumn + slot, spec.bitmap, spec.command);
    }
}

int ViewerControls::ColumnCommand(int slot) const {
    return m_columnCommands[slot];
}

// Face and command change together, so the button offers the opposite of the current state: an
// open panel gets the collapse face and VCMD_INFO_HIDE.
void ViewerControls::SetInfoToggle(bool open) {
    m_infoOpen = open;
    UIBUTTON& button = m_buttons[kRecordInfoToggle];
    int state = open ? 1 : 0;
    button.normal = &m_infoFaces[state][0];
    button.pressed = &m_infoFaces[state][1];
    m_commands[kRecordInfoToggle].up.wParam = open ? VCMD_INFO_HIDE : VCMD_INFO_SHOW;
}

// `cell` must be 0 to 2, as it indexes the array unchecked. Only the pointers change; showing the
// new cell takes a repaint by the caller.
void ViewerControls::Set3DCell(int cell) {
    m_cell3D = cell;
    m_buttons[kRecord3D].normal = &m_cells3D[cell][0];
    m_buttons[kRecord3D].pressed = &m_cells3D[cell][1];
}

bool ViewerControls::PlaceEmptyMark(int mode, const XYWH& area) {
    UINT bitmap = 0;
    if (mode == kModePicture)
        bitmap = kBmpMarkPicture;
    else if (mode == kModeSlide || mode == kModeSlideShow)
        bitmap = kBmpMarkSlide;
    else if (mode == kModeCartoon)
        bitmap = kBmpMarkCartoon;
    // The thumbnail, file and settings modes end here. The record isn't hidden on this path, so a
    // mark placed earlier keeps its state until the caller hides it.
    if (!bitmap)
        return false;
    m_markImage = Cell(&FaceOf(bitmap)->bitmap, 0, kMarkW, kMarkH);
    UICTRL& mark = m_table[kRecordEmptyMark];
    // Aligned to the area's bottom right corner: for an area at 55,0 of 690 by 480 the mark lands
    // at 546,373.
    mark.x = area.x + area.width - kMarkW;
    mark.y = area.y + area.height - kMarkH;
    mark.visible = 1;
    return true;
}

void ViewerControls::PlaceHint(bool stereo, const XYWH& area) {
    m_hintImage = Cell(&FaceOf(stereo ? kBmpHint3D : kBmpHint)->bitmap, 0, kHintW, kHintH);
    UICTRL& hint = m_table[kRecordHint];
    // Same corner as the mark, but the hint is 205 by 80: an area at 55,0 of 690 by 480 puts it at
    // 540,400. It stays visible until someone hides the record, as the hint timer does.
    hint.x = area.x + area.width - kHintW;
    hint.y = area.y + area.height - kHintH;
    hint.visible = 1;
}

}  // namespace pictora
