// The recorder's tables. Positions are the window's (the progress and setting groups place
// their own records relative to themselves); the bitmaps are the program's resources 115, 109,
// 110, 111, 112, 104, 108, 107, 108, 105 and 114, in that order of slots.
#include "recorder_screen.h"

#include "progress_text.h"

namespace voxcap {

namespace {

// Indexes both m_bitmaps and kSkinIds, so the two lists must keep the same order.
enum Slot {
    kBackground,
    kTransport,
    kStateIcon,
    kClose,
    kBar,
    kFill,
    kFillRec,
    kHandle,
    kFillRecCaps,
    kRows,
    kArrows
};
// Resource 108 serves two slots, kFillRec and kFillRecCaps. Each slot is loaded and deleted
// separately.
constexpr UINT kSkinIds[] = {115, 109, 110, 111, 112, 104, 108, 107, 108, 105, 114};

// A COLORREF holds blue, green, red from the high byte down, so this is red 254, green 248, blue
// 234.
constexpr COLORREF kTitleColour = 0xEAF8FE;
constexpr COLORREF kTextColour = 0x4F4F4F;
constexpr int kButtonW = 81, kButtonH = 33, kButtonY = 160;
// The second row starts 35 below the first and is 29 high, which gives the setting group its
// height of 64.
constexpr int kArrowW = 31, kRowH = 29, kRowPitch = 35;
constexpr int kProgressX = kBarLeft, kProgressY = 88, kProgressH = 31;
constexpr int kSettingsY = 206;

// x and y are relative to the table that holds the button: the window for most, the setting group
// for the split and microphone arrows.
struct ButtonPlace {
    RecorderButton button;
    int x, y, w, h;
    UICMD command;
    bool visible;
    bool enabled;
};

// The code arrives as wParam and the row as lParam in RecorderControl::OnCommand.
constexpr UIMSG Command(DWORD code, DWORD row = 0) {
    return {WM_USER, code, row};
}
// Fills the first half of a command pair when a button acts only once, as record and stop do;
// rewind instead uses both halves, 4 to start and 5 to end.
constexpr UIMSG kNone{0, 0, 0};

// Where each button sits, what it posts, and how the window starts: record enabled; rewind,
// play and fast-forward disabled; stop and pause hidden.
// clang-format off
constexpr ButtonPlace kButtonPlaces[] = {
    {RecorderButton::Rewind,  29, kButtonY, kButtonW, kButtonH, {Command(4), Command(5)}, true, false},
    {RecorderButton::Record, 111, kButtonY, kButtonW, kButtonH, {kNone, Command(2)}, true, true},
    {RecorderButton::Stop, 111, kButtonY, kButtonW, kButtonH, {kNone, Command(3)}, false, true},
    {RecorderButton::Play, 193, kButtonY, kButtonW, kButtonH, {kNone, Command(6)}, true, false},
    {RecorderButton::Pause, 193, kButtonY, kButtonW, kButtonH, {kNone, Command(7)}, false, true},
    {RecorderButton::Forward, 275, kButtonY, kButtonW, kButtonH, {Command(8), Command(9)}, true, false},
    {RecorderButton::Close, 338, 0, 46, 45, {kNone, Command(15)}, true, true},
    {RecorderButton::SplitDown, 193, 0, kArrowW, kRowH, {Command(11, 1), Command(12, 1)}, true, true},
    {RecorderButton::SplitUp, 325, 0, kArrowW, kRowH, {Command(13, 1), Command(14, 1)}, true, true},
    {RecorderButton::MicDown, 193, kRowPitch, kArrowW, kRowH, {Command(11, 2), Command(12, 2)}, true, true},
    {RecorderButton::MicUp, 325, kRowPitch, kArrowW, kRowH, {Command(13, 2), Command(14, 2)}, true, true},
};
// clang-format on

bool InSettingRows(RecorderButton button) {
    // Relies on the four arrow buttons being the last in the enumeration.
    return button >= RecorderButton::SplitDown;
}

// Takes the address of the bitmap slot, not its handle, so the images can be set up before
// LoadSkin has filled the slots.
UIIMAGE Image(UIBITMAP* bitmap, int x, int y, int w, int h) {
    return {bitmap, x, y, w, h, SRCCOPY, kUiNoColor, 0, 0};
}

// The data is either a plain number or the address of a member that the record describes.
UICTRL Record(int x, int y, int w, int h, UINT type, UIData data, bool visible = true) {
    return {0, BYTE(visible), x, y, w, h, type, data};
}

// Closes each table. Show and IsVisible walk until they meet this type and would run past the
// array without it.
UICTRL End() {
    return {0, 0, 0, 0, 0, 0, kUiEnd, nullptr};
}

}  // namespace

// The tables store addresses of this object's own members, so the object must stay where it was
// built.
RecorderScreen::RecorderScreen()
    : m_title(u"Voice Recorder"), m_elapsed(u"00:00:00"), m_total(u"00:00:00") {
    BuildTables();
}

RecorderScreen::~RecorderScreen() {
    FreeSkin();
    for (HFONT font : {m_titleFont, m_labelFont})
        if (font)
            DeleteObject(font);
}

// Works from the inside out: images first, then buttons, slider and texts, and finally the records
// that point at them.
void RecorderScreen::BuildTables() {
    auto* bitmaps = m_bitmaps.data();
    m_background = {Image(&bitmaps[kBackground], 0, 0, 13, kWindowHeight),
                    Image(&bitmaps[kBackground], 13, 0, 359, kWindowHeight),
                    Image(&bitmaps[kBackground], 371, 0, 13, kWindowHeight)};
    m_stateNormal = Image(&bitmaps[kStateIcon], 0, 0, 56, 44);
    m_stateRecording = Image(&bitmaps[kStateIcon], 56, 0, 56, 44);
    // The bar and its fills are cut into a 1-pixel left end, a 325-pixel middle and a 1-pixel
    // right end, so that SetProgress can give each piece its own width.
    m_bar = {Image(&bitmaps[kBar], 0, 0, 1, kProgressH),
             Image(&bitmaps[kBar], 1, 0, 325, kProgressH),
             Image(&bitmaps[kBar], 326, 0, 1, kProgressH)};
    m_fillNormal = {Image(&bitmaps[kFill], 0, 0, 1, kProgressH),
                    Image(&bitmaps[kFill], 1, 0, 325, kProgressH),
                    Image(&bitmaps[kFill], 326, 0, 1, kProgressH)};
    m_fillRecording = {Image(&bitmaps[kFillRecCaps], 0, 0, 1, kProgressH),
                       Image(&bitmaps[kFillRec], 1, 0, 325, kProgressH),
                       Image(&bitmaps[kFillRecCaps], 326, 0, 1, kProgressH)};
    // The three handle faces lie side by side in one bitmap, each kHandleWidth wide.
    for (int i = 0; i < 3; ++i)
        m_handle[i] = Image(&bitmaps[kHandle], i * kHandleWidth, 0, kHandleWidth, kProgressH);
    m_rowBars = {Image(&bitmaps[kRows], 0, 0, kWindowWidth, kRowH),
                 Image(&bitmaps[kRows], 0, kRowPitch, kWindowWidth, kRowH)};
    // Shares the arrow bitmap: the two sets of three 31-pixel faces take 0 to 92 and 93 to 185,
    // and the value box begins at 186.
    m_valueBox = Image(&bitmaps[kArrows], 186, 0, 101, kRowH);

    // The enumeration value is the index into the faces, commands and buttons. kButtonPlaces
    // itself is looked up by the same value elsewhere, so its rows must follow the enumeration's
    // order.
    for (const ButtonPlace& place : kButtonPlaces) {
        int i = int(place.button);
        // Close has two pictures, so faces 0 and 2 share one. An arrow picks its set by odd or
        // even index: SplitUp is 8, so its face 2 starts at 93 + 62 = 155. For the others the
        // button picks the column and the face the row: Record is 1, so its face 2 is at 81, 66.
        for (int face = 0; face < 3; ++face) {
            if (place.button == RecorderButton::Close)
                m_faces[i][face] = Image(&bitmaps[kClose], face == 1 ? 46 : 0, 0, 46, 45);
            else if (InSettingRows(place.button))
                m_faces[i][face] =
                    Image(&bitmaps[kArrows], (i % 2 ? 0 : 93) + face * kArrowW, 0, kArrowW, kRowH);
            else
                m_faces[i][face] =
                    Image(&bitmaps[kTransport], i * kButtonW, face * kButtonH, kButtonW, kButtonH);
        }
        m_commands[i] = place.command;
        // Only the enabled state is kept here; whether the button shows is kept in its record.
        m_buttons[i] = {place.enabled ? kUiNormal : kUiDisabled,
                        &m_commands[i],
                        &m_faces[i][0],
                        &m_faces[i][1],
                        &m_faces[i][2],
                        0,
                        nullptr};
    }
    // Starts disabled until a recording is loaded. Nothing is sent on the press, 16 while the
    // handle moves and 17 when it is let go.
    m_slider = {kUiHorizontal, kUiDisabled, kHandleWidth, kBarLeft,     kNone,
                Command(16),   Command(17), &m_handle[0], &m_handle[1], &m_handle[2]};

    // Texts: title, elapsed, total, split value, microphone value, the two labels.
    m_texts[0] = {kUiTextString, nullptr, nullptr, DT_CENTER | DT_SINGLELINE, kUiNoColor, 0, 0};
    m_texts[1] = {kUiTextString, nullptr, nullptr, DT_LEFT | DT_SINGLELINE, kUiNoColor, 0, 0};
    m_texts[2] = {kUiTextString, nullptr, nullptr, DT_RIGHT | DT_SINGLELINE, kUiNoColor, 0, 0};
    m_texts[3] = {kUiTextString, nullptr, nullptr, DT_CENTER | DT_SINGLELINE, kUiNoColor, 0, 0};
    // Points at the number itself, so SetMicLevel needs no string.
    m_texts[4] = {kUiTextInt32, &m_micLevel, nullptr, DT_CENTER | DT_SINGLELINE, kUiNoColor, 0, 0};
    // Holds the address of the label pointer, so SetLabels can swap the text without touching this
    // entry.
    m_texts[5] = {kUiTextString, nullptr, &m_splitLabel, DT_LEFT | DT_SINGLELINE, kUiNoColor, 0, 0};
    m_texts[6] = {kUiTextString, nullptr, &m_micLabel, DT_LEFT | DT_SINGLELINE, kUiNoColor, 0, 0};
    // The setters run after the texts and the slider are assigned, since those assignments would
    // overwrite what they fill in.
    SetTitle(m_title);
    SetTotal(0);
    SetProgress(0, 0);
    SetSplitText(u"1 H");

    // Takes position and initial visibility from the button's place, and links the record to the
    // button by address.
    auto button = [&](RecorderButton b) {
        const ButtonPlace& place = kButtonPlaces[int(b)];
        return Record(place.x, place.y, place.w, place.h, kUiButton, &ButtonOf(b), place.visible);
    };
    // Records 3 to 5 are the fill, and SetRecordingLook, SetProgress and FillWidths reach them by
    // these indices. A record inserted before them would shift all three.
    m_progress = {Record(0, 0, 1, kProgressH, kUiImage, &m_bar[0]),
                  Record(1, 0, 325, kProgressH, kUiImage, &m_bar[1]),
                  Record(326, 0, 1, kProgressH, kUiImage, &m_bar[2]),
                  Record(0, 0, 0, kProgressH, kUiImage, &m_fillNormal[0]),
                  Record(1, 0, 0, kProgressH, kUiImage, &m_fillNormal[1]),
                  Record(326, 0, 0, kProgressH, kUiImage, &m_fillNormal[2]),
                  Record(0, 0, kBarWidth, kProgressH, kUiSlider, &m_slider),
                  End()};
    // Positions are relative to the group, and the second row repeats the first one lower by
    // kRowPitch. The font record comes before the texts that use it.
    m_settings = {Record(0, 0, 0, 0, kUiSelectObject, &m_labelFont),
                  Record(0, 0, kWindowWidth, kRowH, kUiImage, &m_rowBars[0]),
                  button(RecorderButton::SplitDown),
                  Record(224, 0, 101, kRowH, kUiImage, &m_valueBox),
                  Record(235, 7, 79, 15, kUiText, &m_texts[3]),
                  button(RecorderButton::SplitUp),
                  Record(80, 7, 113, 15, kUiText, &m_texts[5]),
                  Record(0, kRowPitch, kWindowWidth, kRowH, kUiImage, &m_rowBars[1]),
                  button(RecorderButton::MicDown),
                  Record(224, kRowPitch, 101, kRowH, kUiImage, &m_valueBox),
                  Record(235, kRowPitch + 7, 79, 15, kUiText, &m_texts[4]),
                  button(RecorderButton::MicUp),
                  Record(80, kRowPitch + 7, 113, 15, kUiText, &m_texts[6]),
                  End()};
    // Record 6 is the state icon, which SetRecordingLook replaces by index. The text colour is set
    // twice, once ahead of the title and again ahead of the times and the setting rows.
    m_main = {Record(0, 0, 0, 0, kUiBackgroundMode, 1),
              Record(0, 0, 0, 0, kUiSelectObject, &m_titleFont),
              Record(0, 0, 0, 0, kUiTextColor, kTitleColour),
              Record(0, 0, 13, kWindowHeight, kUiImage, &m_background[0]),
              Record(13, 0, 359, kWindowHeight, kUiImage, &m_background[1]),
              Record(371, 0, 13, kWindowHeight, kUiImage, &m_background[2]),
              Record(1, 1, 56, 44, kUiImage, &m_stateNormal),
              button(RecorderButton::Rewind),
              button(RecorderButton::Record),
              button(RecorderButton::Stop),
              button(RecorderButton::Play),
              button(RecorderButton::Pause),
              button(RecorderButton::Forward),
              button(RecorderButton::Close),
              Record(kProgressX, kProgressY, kBarWidth, kProgressH, kUiGroup, m_progress.data()),
              Record(104, 18, 177, 17, kUiText, &m_texts[0]),
              Record(0, 0, 0, 0, kUiTextColor, kTextColour),
              Record(27, 123, 70, 15, kUiText, &m_texts[1]),
              Record(285, 123, 70, 15, kUiText, &m_texts[2]),
              Record(0, kSettingsY, kWindowWidth, 64, kUiGroup, m_settings.data()),
              End()};
}

// Can be called again, because the old bitmaps are freed first. A failed load does not stop the
// others; the result is false if even one is missing, and that slot stays null.
bool RecorderScreen::LoadSkin(HINSTANCE module) {
    FreeSkin();
    bool all = true;
    for (int i = 0; i < kBitmapCount; ++i) {
        m_bitmaps[i].resourceId = kSkinIds[i];
        m_bitmaps[i].bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(kSkinIds[i]));
        all = all && m_bitmaps[i].bitmap;
    }
    return all;
}

void RecorderScreen::FreeSkin() {
    for (UIBITMAP& bitmap : m_bitmaps) {
        if (bitmap.bitmap)
            DeleteObject(bitmap.bitmap);
        // Cleared so that a later call, such as the destructor's, does not delete the same handle
        // twice.
        bitmap.bitmap = nullptr;
    }
}

// The tables hold the addresses of the two font members, so fonts created after the constructor
// are still found. Run it once per screen, as new handles are stored over the old ones.
void RecorderScreen::CreateFonts(const LOGFONTW& defaultFont) {
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, defaultFont.lfFaceName, 32);  // 31 characters and the end
    font.lfHeight = defaultFont.lfHeight + 1;
    font.lfWeight = FW_BOLD;
    m_titleFont = CreateFontIndirectW(&font);
    // The same structure is reused for the label font, so the height and weight set for the title
    // are put back.
    font.lfHeight = defaultFont.lfHeight;
    font.lfWeight = FW_NORMAL;
    m_labelFont = CreateFontIndirectW(&font);
}

// Only the pointers are kept, so the caller's strings must live as long as the screen uses them.
void RecorderScreen::SetLabels(const WCHAR* splitLabel, const WCHAR* micLabel) {
    m_splitLabel = splitLabel;
    m_micLabel = micLabel;
    Invalidate({0, kSettingsY, kWindowWidth, 64});
}

// The toolkit is borrowed; the destructor does not delete it.
void RecorderScreen::Attach(HWND window, CUIToolkit* toolkit) {
    m_window = window;
    m_toolkit = toolkit;
}

// Without a window or toolkit the change is only stored, which lets the constructor use the same
// setters.
void RecorderScreen::Invalidate(const XYWH& rect) {
    if (m_window && m_toolkit)
        m_toolkit->InvalidateXYWH(m_window, &rect, FALSE);
}

// Gives window coordinates. MicUp lies at y 35 in its group, so its rectangle starts at 206 + 35 =
// 241.
XYWH RecorderScreen::Rect(RecorderButton button) const {
    const ButtonPlace& place = kButtonPlaces[int(button)];
    int y = place.y + (InSettingRows(button) ? kSettingsY : 0);
    return {place.x, y, place.w, place.h};
}

// Finds the record by the button's address in both tables. Record and stop share one place, as do
// play and pause, so showing one goes with hiding the other.
void RecorderScreen::Show(RecorderButton button, bool visible) {
    for (UICTRL* table : {m_main.data(), m_settings.data()})
        for (UICTRL* c = table; c->type != kUiEnd; ++c)
            if (c->type == kUiButton && c->data.As<UIBUTTON>() == &ButtonOf(button))
                c->visible = visible;
    Invalidate(Rect(button));
}

bool RecorderScreen::IsVisible(RecorderButton button) const {
    for (const UICTRL* table : {m_main.data(), m_settings.data()})
        for (const UICTRL* c = table; c->type != kUiEnd; ++c)
            if (c->type == kUiButton && c->data.As<UIBUTTON>() == &ButtonOf(button))
                return c->visible;
    // Reached only for a button that has no record in either table.
    return false;
}

// Overwrites a pressed or held state as well, so IsPressed turns false even if the button is still
// down.
void RecorderScreen::Enable(RecorderButton button, bool enabled) {
    ButtonOf(button).state = enabled ? kUiNormal : kUiDisabled;
    Invalidate(Rect(button));
}

bool RecorderScreen::IsEnabled(RecorderButton button) const {
    // A pressed or held button counts as enabled.
    return ButtonOf(button).state != kUiDisabled;
}

// Lets PlaybackTick leave the progress alone while rewind or fast-forward is held.
bool RecorderScreen::IsPressed(RecorderButton button) const {
    UINT state = ButtonOf(button).state;
    return state == kUiPressed || state == kUiHeld;
}

// Swaps only the images. The fill widths stay as the last SetProgress left them.
void RecorderScreen::SetRecordingLook(bool recording) {
    m_main[6].data = recording ? &m_stateRecording : &m_stateNormal;
    auto& fill = recording ? m_fillRecording : m_fillNormal;
    for (int i = 0; i < 3; ++i)
        m_progress[3 + i].data = &fill[i];
    Invalidate({1, 1, 56, 44});
    Invalidate({kProgressX, kProgressY, kBarWidth, kProgressH});
}

void RecorderScreen::SetProgress(DWORD positionS, DWORD totalS) {
    // One result gives both the fill widths and the handle position, which keeps the two in step.
    ProgressFill fill = FillFor(positionS, totalS);
    m_progress[3].w = fill.left;
    m_progress[4].w = fill.middle;
    m_progress[5].w = fill.right;
    m_slider.pos = fill.handleX;
    m_elapsed = TimeText(positionS);
    // Taken again after each assignment, because the string may have moved its buffer.
    m_texts[1].value = m_elapsed.c_str();
    Invalidate({27, 123, 70, 15});
    Invalidate({kProgressX, kProgressY, kBarWidth, kProgressH});
}

std::array<int, 3> RecorderScreen::FillWidths() const {
    return {m_progress[3].w, m_progress[4].w, m_progress[5].w};
}

// Changes the text alone; the bar is scaled by the total passed to SetProgress.
void RecorderScreen::SetTotal(DWORD totalS) {
    m_total = TimeText(totalS);
    m_texts[2].value = m_total.c_str();
    Invalidate({285, 123, 70, 15});
}

// Puts the slider back to normal or disabled even in the middle of a drag, after which SliderHeld
// is false.
void RecorderScreen::EnableSlider(bool enabled) {
    m_slider.state = enabled ? kUiNormal : kUiDisabled;
    Invalidate({kProgressX, kProgressY, kBarWidth, kProgressH});
}

// While this is true PlaybackTick does not move the handle, so the clock does not pull it away
// from the user.
bool RecorderScreen::SliderHeld() const {
    return m_slider.state == kUiPressed || m_slider.state == kUiHeld;
}

void RecorderScreen::SetTitle(const std::u16string& title) {
    m_title = title;
    // Points into the member copy, so the caller's string may go away afterwards.
    m_texts[0].value = m_title.c_str();
    Invalidate({104, 18, 177, 17});
}

void RecorderScreen::SetSplitText(const std::u16string& text) {
    m_splitText = text;
    m_texts[3].value = m_splitText.c_str();
    // Covers the whole value box, which is wider than the text inside it.
    Invalidate({224, kSettingsY, 101, kRowH});
}

// The text record reads m_micLevel through its address, so storing the number and repainting the
// box is enough.
void RecorderScreen::SetMicLevel(int level) {
    m_micLevel = level;
    Invalidate({224, kSettingsY + kRowPitch, 101, kRowH});
}

}  // namespace voxcap
