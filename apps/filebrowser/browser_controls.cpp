// The button columns of foldernav, as one table the toolkit paints and hit-tests.
#include "browser_controls.h"

#include <iterator>

namespace foldernav {
namespace {

// Builds one control table in the constructor and afterwards changes only bitmap handles, radio
// states and visibility flags. Table rows point to buttons and radios, those point to their
// messages and to the two images of a face, and both images point to the face's one bitmap record,
// so LoadBitmaps can run after the constructor without touching the table. All these pointers lead
// into the same object, which therefore must stay where it was built.
constexpr int kButtonWidth = 55;
constexpr int kRightColumn = 745;

struct FaceSpec {
    UINT resourceId;
    int height;  // the bitmap is twice the button's width and as high as the button
};
// Covers the 11 buttons and the 3 radios. m_faces has room for exactly these 14, and each height
// must match that of the control showing the face.
constexpr FaceSpec kFaceSpecs[] = {
    {105, 58}, {109, 58}, {106, 65}, {107, 65}, {108, 65}, {121, 65}, {120, 65},
    {113, 65}, {116, 65}, {117, 65}, {118, 65}, {114, 65}, {112, 65}, {115, 65},
};

// The buttons, in table order: place, face and command. Rows 8-10 (normal set) and 11-13 (edit
// set) share their places.
struct ButtonSpec {
    int x, y, h;
    UINT resourceId;
    DWORD command;
};
constexpr ButtonSpec kButtonSpecs[] = {
    {0, 0, 58, 105, kCommandHome},
    {kRightColumn, 0, 58, 109, kCommandClose},
    {kRightColumn, 58, 65, 121, kCommandPageUp},
    {kRightColumn, 123, 65, 120, kCommandPageDown},
    {kRightColumn, 188, 65, 113, kCommandEnter},
    {kRightColumn, 58, 65, 116, kCommandCopy},
    {kRightColumn, 123, 65, 117, kCommandCut},
    {kRightColumn, 188, 65, 118, kCommandPaste},
    {kRightColumn, 253, 65, 114, kCommandFolder},
    {kRightColumn, 318, 65, 112, kCommandDelete},
    {kRightColumn, 383, 65, 115, kCommandNewFolder},
};
// Index 0 is Home and 1 is Close, so the normal set is 2-4 and the edit set 5-7; reordering
// kButtonSpecs means changing these.
constexpr int kNormalSetFirst = 2;  // index in kButtonSpecs
constexpr int kEditSetFirst = 5;
constexpr int kButtonSetSize = 3;

struct RadioSpec {
    int y;
    UINT resourceId;
    DWORD command;
};
constexpr RadioSpec kRadioSpecs[kLayoutCount] = {
    {58, 106, kCommandLayoutNormal},
    {123, 107, kCommandLayoutExpandL},
    {188, 108, kCommandLayoutExpandR},
};

// Table rows of the buttons after Home, and of the radios.
constexpr int kFirstFillRow = 0;
constexpr int kHomeRow = 2;
constexpr int kFirstRadioRow = 3;
constexpr int kCloseRow = 6;
constexpr int kEndRow = 16;

}  // namespace

BrowserControls::BrowserControls() {
    for (size_t i = 0; i < std::size(kFaceSpecs); ++i) {
        const FaceSpec& spec = kFaceSpecs[i];
        Face& face = m_faces[i];
        face.bitmap = {spec.resourceId, nullptr, nullptr, nullptr};
        face.left = {&face.bitmap, 0, 0, kButtonWidth, spec.height, SRCCOPY, kUiNoColor, 0, 0};
        face.right = {
            &face.bitmap, kButtonWidth, 0, kButtonWidth, spec.height, SRCCOPY, kUiNoColor, 0, 0};
    }
    // The fills take the left column below the radios: 58 + 3 * 65 = 253, and 195 more reach 448.
    // Their widths, 54 and 1, add up to kButtonWidth.
    m_table[kFirstFillRow] = {0, 1, 0, 253, 54, 195, kUiColorFill, 0xC1C1C1};
    m_table[kFirstFillRow + 1] = {0, 1, 54, 253, 1, 195, kUiColorFill, 0xDDDDDD};

    auto button = [this](int index, int row) {
        const ButtonSpec& spec = kButtonSpecs[index];
        Face& face = FaceOf(spec.resourceId);
        m_commands[index] = {{0, 0, 0}, {WM_USER, spec.command, 0}};
        m_buttons[index] = {kUiNormal, &m_commands[index], &face.left, &face.right, nullptr, 0,
                            nullptr};
        m_table[row] = {0, 1, spec.x, spec.y, kButtonWidth, spec.h, kUiButton, &m_buttons[index]};
    };
    button(0, kHomeRow);
    for (int i = 0; i < kLayoutCount; ++i) {
        const RadioSpec& spec = kRadioSpecs[i];
        Face& face = FaceOf(spec.resourceId);
        m_radioMessages[i] = {WM_USER, spec.command, 0};
        // The toolkit posts a radio's "off" message when it turns on.
        m_radios[i] = {static_cast<BYTE>(i == 0), nullptr, &m_radioMessages[i], &face.right,
                       &face.left};
        m_table[kFirstRadioRow + i] = {0, 1, 0, spec.y, kButtonWidth, 65, kUiRadio, &m_radios[i]};
    }
    // Button 1 (Close) lands on row 6 and button 10 (New Folder) on row 15, just before the end
    // record in row 16.
    for (int i = 1; i < static_cast<int>(std::size(kButtonSpecs)); ++i)
        button(i, kCloseRow + i - 1);
    m_table[kEndRow] = {0, 0, 0, 0, 0, 0, kUiEnd, 0};
    ShowButtonSet(0);
}

BrowserControls::~BrowserControls() {
    DeleteBitmaps();
}

BrowserControls::Face& BrowserControls::FaceOf(UINT resourceId) {
    for (Face& face : m_faces)
        if (face.bitmap.resourceId == resourceId)
            return face;
    return m_faces[0];  // every id of the tables above has its face
}

void BrowserControls::LoadBitmaps(HINSTANCE instance) {
    for (Face& face : m_faces) {
        if (face.bitmap.bitmap)
            DeleteObject(face.bitmap.bitmap);
        // A failed load leaves null here, which the next load or delete skips.
        face.bitmap.bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(face.bitmap.resourceId));
    }
}

void BrowserControls::DeleteBitmaps() {
    for (Face& face : m_faces) {
        if (face.bitmap.bitmap)
            DeleteObject(face.bitmap.bitmap);
        face.bitmap.bitmap = nullptr;
    }
}

// Writes the states directly and posts nothing; a mode outside 0-2 leaves all three radios off.
void BrowserControls::SetLayoutRadio(int mode) {
    for (int i = 0; i < kLayoutCount; ++i)
        m_radios[i].state = i == mode ? 1 : 0;
}

void BrowserControls::ShowButtonSet(int set) {
    for (int i = 0; i < kButtonSetSize; ++i) {
        // The - 1 follows the constructor's row rule: normal buttons 2-4 sit in rows 7-9, edit
        // buttons 5-7 in rows 10-12. The sets share their places, so one must be hidden whenever
        // the other shows.
        m_table[kCloseRow + kNormalSetFirst + i - 1].visible = set == 0 ? 1 : 0;
        m_table[kCloseRow + kEditSetFirst + i - 1].visible = set != 0 ? 1 : 0;
    }
}

}  // namespace foldernav
