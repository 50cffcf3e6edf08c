// The demonstration screen's table and its command handling.
#include "demo_screen.h"

#include <nemar/gdi_owners.h>

#include <algorithm>
#include <iterator>

namespace uikitdemo {

namespace {

// Ids of the records whose content changes, for InvalidateControl.
constexpr DWORD kStatusId = 1;
// These ids name records for InvalidateControl and are separate from the DemoCommandId values that
// controls post. Records built without an id get 0, so a record that needs repainting by id must
// have its own non-zero one.
constexpr DWORD kSliderValueId = 2;
constexpr DWORD kHotspotCountId = 3;
constexpr DWORD kRepeatLabelId = 4;
constexpr DWORD kRadioGroupId = 5;

// Slider track: x from 420, 300 wide; the thumb is 24 wide.
constexpr int kTrackX = 420, kTrackW = 300, kThumbW = 24;

// In GDI text drawing, DT_VCENTER works only together with DT_SINGLELINE, so both formats carry
// the pair.
constexpr UINT kCentred = DT_CENTER | DT_SINGLELINE | DT_VCENTER;
constexpr UINT kLeft = DT_SINGLELINE | DT_VCENTER;

constexpr COLORREF kSwatchColours[] = {RGB(230, 80, 80), RGB(80, 200, 120), RGB(90, 140, 240),
                                       RGB(240, 200, 60)};

// The data argument is a colour, a pointer or a function depending on the type, and nothing here
// checks that the two match. Pointers are stored as given, so what they point at has to outlive
// the table.
UICTRL Rec(UINT type, UIData data, int x, int y, int w, int h, DWORD id = 0) {
    return UICTRL{id, 1, x, y, w, h, type, data};
}
// Closes a list of records. Each array built below ends with one, so its size is the number of
// records plus one.
UICTRL End() {
    return UICTRL{0, 1, 0, 0, 0, 0, kUiEnd, 0};
}

UITEXT Text(const WCHAR* text, UINT format) {
    return UITEXT{kUiTextString, text, nullptr, format, kUiNoColor, 0, 0};
}
// Stores the address of the caller's pointer instead of the text. Pointing that variable at
// another string changes what is shown without building the table again.
UITEXT TextRef(const WCHAR* const* text, UINT format) {
    return UITEXT{kUiTextString, nullptr, text, format, kUiNoColor, 0, 0};
}
// Keeps the address of the integer, so the number shown follows the variable. The control still
// has to be invalidated after a change.
UITEXT Number(const int* value, UINT format) {
    return UITEXT{kUiTextInt, value, nullptr, format, kUiNoColor, 0, 0};
}
UIMSG Command(DWORD id) {
    return UIMSG{kDemoCommand, id, 0};
}

// The owner-drawn control: a ring drawn with the DC's pen and a hollow brush.
int DrawRing(HDC, HDC target, const RECT*, UICTRL*, const XYWH* abs) {
    // Locals are destroyed in reverse order, so both selections end before the pen is released.
    // Keep the pen declared first: a GDI pen must not be deleted while it is selected into a DC.
    nemar::UniquePen pen(CreatePen(PS_SOLID, 3, RGB(240, 240, 240)));
    nemar::ObjectSelection penSelection(target, pen.get());
    nemar::ObjectSelection brushSelection(target, GetStockObject(NULL_BRUSH));
    // The 4 pixel inset leaves room for the 3 pixel pen, which straddles the outline. For the 64 x
    // 64 record at (576, 236) the ellipse is bounded by (580, 240) and (636, 296).
    Ellipse(target, abs->x + 4, abs->y + 4, abs->x + abs->width - 4, abs->y + abs->height - 4);
    return 0;
}

// Sixteen units are enough for any 32-bit int: the longest, -2147483648, takes 11 and the
// terminator one more.
std::u16string Decimal(int value) {
    WCHAR buffer[16];
    swprintf(buffer, 16, u"%d", value);
    return buffer;
}

const WCHAR kWrappedText[] =
    u"This text is broken by character to fit its box and centred as a block.";

}  // namespace

int ColourSwatch::OnLButtonDown(HWND hwnd, WPARAM, LPARAM, const XYWH* abs) {
    // The remainder wraps the index after the last colour: with four colours, 3 is followed by 0.
    // It therefore stays a valid subscript for Paint.
    m_index = (m_index + 1) % static_cast<int>(std::size(kSwatchColours));
    RECT area{abs->x, abs->y, abs->x + abs->width, abs->y + abs->height};
    // Passing FALSE skips the background erase, since Paint fills the whole invalid part of the
    // swatch itself.
    InvalidateRect(hwnd, &area, FALSE);
    return 0;
}

int ColourSwatch::Paint(HDC, HDC target, const RECT* update, UICTRL*, const XYWH* abs) {
    RECT area{abs->x, abs->y, abs->x + abs->width, abs->y + abs->height};
    RECT clipped;
    // An update area that misses the swatch ends here, before a brush is made. Otherwise only the
    // overlap is filled, so nothing outside the invalid area or the swatch is touched.
    if (!IntersectRect(&clipped, &area, update))
        return 0;
    nemar::UniqueBrush brush(CreateSolidBrush(kSwatchColours[m_index]));
    FillRect(target, &clipped, brush.get());
    return 0;
}

// Builds the table at once, so that Table() is terminated and the radio and slider states are set
// even when Create has not been called.
DemoScreen::DemoScreen() {
    BuildTable();
}

DemoScreen::~DemoScreen() {
    if (m_font)
        DeleteObject(m_font);
}

// The font and the pictures are made before the table is rebuilt from them. The rebuild also
// happens after a failure, so the table stays usable when this returns false, which a missing font
// causes as well as a missing picture.
bool DemoScreen::Create() {
    LOGFONTW font{};
    // A negative height asks for a character height of 20 units; a positive one would mean the
    // cell height, which includes internal leading.
    font.lfHeight = -20;
    font.lfWeight = FW_BOLD;
    const char16_t face[] = u"Arial";
    // The range includes the terminating zero, so six units go into lfFaceName, which holds 32.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    m_font = CreateFontIndirectW(&font);
    bool pictures = m_artwork.Create();
    BuildTable();
    return pictures && m_font;
}

// The table refers to the members above; it is built again once the pictures and the font
// exist, so that the image records carry their bitmaps.
void DemoScreen::BuildTable() {
    // Each image record is a copy taken now, so pictures made later do not show up until this runs
    // again. A rebuild also puts the toggle, radio and slider records back to their starting
    // states while the values in m_sliderPercent and m_repeatText stay, so run it before the user
    // can change anything.
    m_buttonNormal = m_artwork.Image(Picture::ButtonNormal);
    m_buttonPressed = m_artwork.Image(Picture::ButtonPressed);
    m_buttonDisabled = m_artwork.Image(Picture::ButtonDisabled);
    m_toggleOn = m_artwork.Image(Picture::ToggleOn);
    m_toggleOff = m_artwork.Image(Picture::ToggleOff);
    m_radioOn = m_artwork.Image(Picture::RadioOn);
    m_radioOff = m_artwork.Image(Picture::RadioOff);
    m_thumb = m_artwork.Image(Picture::Thumb);
    m_diamond = m_artwork.Image(Picture::Diamond);
    m_disc = m_artwork.Image(Picture::Disc);
    m_gradient = m_artwork.Image(Picture::Gradient, true);

    m_playCmd = {Command(kPlayDown), Command(kPlayUp)};
    // The press message is left zeroed; only the release carries a command, so a press on Exit
    // does not ask the window to close.
    m_exitCmd = {{}, Command(kExitUp)};
    // These are the same ids as Play's, so OnCommand could not tell the two buttons apart. What
    // differs is the kUiDisabled state given to the button below.
    m_disabledCmd = {Command(kPlayDown), Command(kPlayUp)};
    m_playLabel = Text(u"Play", kCentred);
    m_disabledLabel = Text(u"Disabled", kCentred);
    m_exitLabel = Text(u"Exit", kCentred);
    m_play = {kUiNormal,         &m_playCmd, &m_buttonNormal, &m_buttonPressed,
              &m_buttonDisabled, 0,          &m_playLabel};
    m_disabled = {kUiDisabled,      &m_disabledCmd,    &m_buttonNormal,
                  &m_buttonPressed, &m_buttonDisabled, 0,
                  &m_disabledLabel};
    m_exit = {kUiNormal,         &m_exitCmd, &m_buttonNormal, &m_buttonPressed,
              &m_buttonDisabled, 0,          &m_exitLabel};

    m_faceCmd = {Command(kFaceDown), Command(kFaceUp)};
    m_faceNormalText = Text(u"Face", kCentred);
    m_facePressedText = Text(u"Pressed face", kCentred);
    // Positions inside a face are relative to the face button, hence the origin of 0, 0 and the
    // full 160 x 56 size.
    m_normalFace[0] = Rec(kUiColorFill, RGB(70, 70, 160), 0, 0, 160, 56);
    m_normalFace[1] = Rec(kUiFrame, RGB(160, 160, 255), 0, 0, 160, 56);
    m_normalFace[2] = Rec(kUiText, &m_faceNormalText, 0, 0, 160, 56);
    m_normalFace[3] = End();
    m_pressedFace[0] = Rec(kUiColorFill, RGB(200, 90, 160), 0, 0, 160, 56);
    m_pressedFace[1] = Rec(kUiFrame, RGB(255, 190, 230), 0, 0, 160, 56);
    m_pressedFace[2] = Rec(kUiText, &m_facePressedText, 0, 0, 160, 56);
    m_pressedFace[3] = End();
    // The normal face is given again as the last face, so both entries share one array of records.
    m_face = {kUiNormal, &m_faceCmd, m_normalFace, m_pressedFace, m_normalFace};

    m_repeatOnMsg = Command(kRepeatOn);
    m_repeatOffMsg = Command(kRepeatOff);
    m_repeat = {0, &m_repeatOnMsg, &m_repeatOffMsg, &m_toggleOn, &m_toggleOff};
    m_repeatLabel = TextRef(&m_repeatText, kLeft);

    const WCHAR* radioNames[] = {u"A", u"B", u"C"};
    for (int i = 0; i < 3; ++i) {
        // Relies on kRadioA, kRadioB and kRadioC being consecutive, as SelectRadio's index does
        // too.
        m_radioMsgs[i] = Command(kRadioA + i);
        m_radios[i] = {static_cast<BYTE>(i == 0), nullptr, &m_radioMsgs[i], &m_radioOn,
                       &m_radioOff};
        m_radioLabels[i] = Text(radioNames[i], kLeft);
        // Radios take the even slots and labels the odd ones, with slot 6 left for the end record.
        // Positions are relative to the group at (40, 156): radio B, i = 1, has x = 120 and so
        // appears at 160, its label at 182 + 40 = 222.
        m_radioGroup[2 * i] = Rec(kUiRadio, &m_radios[i], i * 120, 0, 56, 56);
        m_radioGroup[2 * i + 1] = Rec(kUiText, &m_radioLabels[i], i * 120 + 62, 0, 50, 56);
    }
    m_radioGroup[6] = End();

    // The thumb starts at kTrackX, the left end, which matches the initial 0 percent. One picture
    // serves all three thumb states.
    m_slider = {kUiHorizontal,        kUiNormal,          kThumbW,  kTrackX,  Command(kSliderDown),
                Command(kSliderMove), Command(kSliderUp), &m_thumb, &m_thumb, &m_thumb};
    m_sliderTrack = {0, PS_SOLID, RGB(120, 130, 150)};
    m_sliderValue = Number(&m_sliderPercent, kLeft);

    m_hotspot = {Command(kHotspotDown), Command(kHotspotUp), Command(kHotspotDouble)};
    m_hotspotLabel = Text(u"Tap or double-tap", kCentred);
    m_hotspotCount = Number(&m_hotspotTaps, kCentred);

    m_rule = {0, PS_SOLID, RGB(90, 100, 120)};
    m_title = Text(u"Compact UI toolkit", kCentred);
    m_wrapped = Text(kWrappedText, DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    m_statusLine = TextRef(&m_statusText, kLeft);

    // Order matters: the background mode, font, brush and text colour come before the records
    // drawn with them, and the full-screen fill comes before everything visible. The status line's
    // colour is set just before it and put back afterwards for the Exit label.
    const UICTRL table[] = {
        Rec(kUiBackgroundMode, TRANSPARENT, 0, 0, 0, 0),
        Rec(kUiSelectObject, &m_font, 0, 0, 0, 0),
        Rec(kUiSelectObject, &m_hollowBrush, 0, 0, 0, 0),
        Rec(kUiColorFill, RGB(24, 28, 36), 0, 0, 800, 480),
        Rec(kUiTextColor, RGB(235, 235, 235), 0, 0, 0, 0),
        Rec(kUiText, &m_title, 20, 8, 760, 40),
        Rec(kUiLine, &m_rule, 20, 52, 760, 2),
        Rec(kUiButton, &m_play, 40, 76, 160, 56),
        Rec(kUiButton, &m_disabled, 220, 76, 160, 56),
        Rec(kUiFaceButton, &m_face, 400, 76, 160, 56),
        Rec(kUiToggle, &m_repeat, 590, 76, 56, 56),
        Rec(kUiText, &m_repeatLabel, 652, 76, 140, 56, kRepeatLabelId),
        Rec(kUiGroup, m_radioGroup, 40, 156, 360, 56, kRadioGroupId),
        Rec(kUiLine, &m_sliderTrack, kTrackX, 184, kTrackW, 2),
        Rec(kUiSlider, &m_slider, kTrackX, 166, kTrackW, 36),
        Rec(kUiText, &m_sliderValue, 730, 166, 60, 36, kSliderValueId),
        Rec(kUiFrame, RGB(120, 130, 150), 40, 236, 200, 64),
        Rec(kUiText, &m_hotspotLabel, 40, 236, 200, 40),
        Rec(kUiText, &m_hotspotCount, 40, 272, 200, 28, kHotspotCountId),
        Rec(kUiHotspot, &m_hotspot, 40, 236, 200, 64),
        Rec(kUiImage, &m_diamond, 260, 236, 64, 64),
        Rec(kUiImage, &m_disc, 340, 236, 64, 64),
        Rec(kUiImage, &m_gradient, 420, 236, 140, 64),
        Rec(kUiOwnerDraw, &DrawRing, 576, 236, 64, 64),
        Rec(kUiObject, static_cast<IUIObject*>(&m_swatch), 656, 236, 124, 64),
        Rec(kUiFrame, RGB(120, 130, 150), 40, 320, 360, 96),
        Rec(kUiText, &m_wrapped, 48, 320, 344, 96),
        Rec(kUiTextColor, RGB(255, 210, 120), 0, 0, 0, 0),
        Rec(kUiText, &m_statusLine, 420, 320, 360, 40, kStatusId),
        Rec(kUiTextColor, RGB(235, 235, 235), 0, 0, 0, 0),
        Rec(kUiButton, &m_exit, 620, 400, 160, 56),
        End(),
    };
    // Stops the build when the list outgrows the 40 slots of m_table. It has 32 records now, the
    // end record included.
    static_assert(sizeof table <= sizeof m_table);
    std::copy(std::begin(table), std::end(table), m_table);
}

// Returns the lowest radio that is on, or -1 when none is. Between a press and the handling of its
// posted command two may be on, so the answer is settled only after SelectRadio has run.
int DemoScreen::SelectedRadio() const {
    for (int i = 0; i < 3; ++i)
        if (m_radios[i].state)
            return i;
    return -1;
}

bool DemoScreen::OnCommand(HWND hwnd, CUIToolkit& toolkit, DWORD id) {
    switch (id) {
        case kPlayDown:
            SetStatus(hwnd, toolkit, u"Play pressed");
            return true;
        case kPlayUp:
            SetStatus(hwnd, toolkit, u"Play released");
            return true;
        case kFaceDown:
            SetStatus(hwnd, toolkit, u"Face pressed");
            return true;
        case kFaceUp:
            SetStatus(hwnd, toolkit, u"Face released");
            return true;
        case kRepeatOn:
        case kRepeatOff:
            // Both texts are literals, so the pointer stays valid for as long as the label record
            // refers to it.
            m_repeatText = id == kRepeatOn ? u"Repeat on" : u"Repeat off";
            toolkit.InvalidateControl(hwnd, m_table, kRepeatLabelId, FALSE);
            SetStatus(hwnd, toolkit, m_repeatText);
            return true;
        case kRadioA:
        case kRadioB:
        case kRadioC:
            SelectRadio(hwnd, toolkit, static_cast<int>(id - kRadioA));
            return true;
        case kSliderDown:
            SetStatus(hwnd, toolkit, u"Slider held");
            return true;
        case kSliderMove:
            // The thumb's left edge can travel 300 - 24 = 276 pixels. A position of 558 gives 138
            // * 100 / 276 = 50, and 696 gives 100; the division drops any fraction. The status is
            // not set here, so a drag does not advance the command number with every move.
            m_sliderPercent = (m_slider.pos - kTrackX) * 100 / (kTrackW - kThumbW);
            toolkit.InvalidateControl(hwnd, m_table, kSliderValueId, FALSE);
            return true;
        case kSliderUp: {
            std::u16string text = u"Slider at " + Decimal(m_sliderPercent) + u"%";
            SetStatus(hwnd, toolkit, text.c_str());
            return true;
        }
        case kHotspotDown:
            SetStatus(hwnd, toolkit, u"Hotspot pressed");
            return true;
        case kHotspotUp:
            // Taps are counted on release. A double tap sends two releases and so adds two, while
            // kHotspotDouble changes only the status.
            ++m_hotspotTaps;
            toolkit.InvalidateControl(hwnd, m_table, kHotspotCountId, FALSE);
            SetStatus(hwnd, toolkit, u"Hotspot released");
            return true;
        case kHotspotDouble:
            SetStatus(hwnd, toolkit, u"Hotspot double tap");
            return true;
        case kExitUp:
            // Only records the request and leaves the status and its number alone; the window
            // checks the flag after each command and posts WM_CLOSE.
            m_exitRequested = true;
            return true;
        default:
            return false;
    }
}

// The radios of a group: the toolkit turns the pressed one on, the program the others off.
void DemoScreen::SelectRadio(HWND hwnd, CUIToolkit& toolkit, int index) {
    // Writes all three states, so exactly one is on whatever they were before. The index must be 0
    // to 2, as it also selects the name below.
    for (int i = 0; i < 3; ++i)
        m_radios[i].state = i == index ? 1 : 0;
    // The whole group is invalidated because two radios can change: the one turned on and the one
    // turned off.
    toolkit.InvalidateControl(hwnd, m_table, kRadioGroupId, FALSE);
    const char16_t* names[] = {u"Radio A", u"Radio B", u"Radio C"};
    SetStatus(hwnd, toolkit, names[index]);
}

// The status line shows the text, numbered by how many commands the screen has had, and the
// window title carries it too, so that another process can read what the screen did.
void DemoScreen::SetStatus(HWND hwnd, CUIToolkit& toolkit, const char16_t* text) {
    // The number is raised before use, so the first command gives "#1 Radio C" or the like. The
    // assignment may move the string's buffer, so m_statusText has to be fetched again right after
    // it; the status record holds the address of that pointer and needs no change.
    m_status = u"#" + Decimal(++m_commands) + u" " + text;
    m_statusText = m_status.c_str();
    toolkit.InvalidateControl(hwnd, m_table, kStatusId, FALSE);
    std::u16string title = u"uikitdemo: " + m_status;
    SetWindowTextW(hwnd, title.c_str());
}

}  // namespace uikitdemo
