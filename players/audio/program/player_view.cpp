// The audio player's main screen: set-up, pages, painting, the strip, the track texts, the
// layouts, the play buttons and the effect panel (see player_view.h). Taps and timers are in
// player_view_touch.cpp, the play list's buttons in play_list_edit.cpp.
#include "player_view.h"

#include "audio_app.h"

#include "engine/album_art.h"
#include "engine/lyrics_panel.h"
#include "engine/now_playing.h"
#include "player/player_lists.h"
#include "player/screen_layout.h"
#include "player/track_texts.h"
#include "skin/skin_dispatcher.h"
#include "skin/skin_manager.h"

#include "device/message_box.h"
#include "device/proc_address.h"

#include <nemar/list_provider.h>
#include <nemar/sonafx_panel.h>
#include <nemar/trace.h>
#include <nm_taskbar.h>
#include <nm_textview.h>

// Draws the main screen and keeps its parts in step with the page, the media state and the
// selected track. ShowPage decides whether a list, the text view, the effect panel or the settings
// fill the right side; SwitchPage then rebuilds the skin's controls, so it comes second. Paint
// adds its parts to the memory DC after the skin, using the strip bitmap that DrawStrip keeps up
// to date. SetUp must run before SetLists, which uses the settings it makes. The flow exists from
// SetLists on, so the handlers test for it.
NEMAR_TRACE_CHANNEL(tunora);

namespace tunora {
namespace {

// These four rectangles hold edges, as InvalidateRect expects. The two places further down hold a
// width and height in their last two fields and must go through FromPlace first.
constexpr RECT kLeftColumn = {0, 0, 55, 448};
constexpr RECT kRightArea = {442, 0, 800, 448};
constexpr RECT kInfoArea = {55, 28, 445, 448};
constexpr RECT kWholeScreen = {0, 0, 800, 480};
constexpr RECT kPairPlace = {745, 123, 55, 65};  // left, top, width, height
constexpr RECT kDeletePlace = {745, 318, 55, 65};
constexpr int kPairPlaying = 179;
constexpr int kPairOther = 166;
constexpr int kPlayButton = 360;
constexpr int kStateIndicator = 185;
constexpr int kAbButton = 370;
constexpr int kDeleteButton = 156;
constexpr int kPresetName = 900;
constexpr int kFileName = 554;
constexpr int kPressedRowY = 65;  // the column bitmap's pressed looks lie below the normal ones
constexpr int kIndicatorY = 5;
constexpr COLORREF kStripBackground = RGB(193, 193, 193);

// Product ids whose effect engine takes a preset's values from the player.
constexpr DWORD kPresetModels[] = {9217, 9473, 9475};

// The effect panel's column of buttons by its view: hidden ones, then the ids at y 58 .. 383.
struct EffectColumn {
    int hidden[6];
    int shown[6];
};
// The two rows mirror each other: the ids hidden in one view are those shown in the other, so
// switching views leaves no button of the former view behind. A 0 marks an unused slot.
constexpr EffectColumn kEffectColumns[] = {
    {{171, 173, 178, 180, 200, 201}, {174, 158, 160, 0, 0, 0}},
    {{158, 160, 174, 0, 0, 0}, {200, 201, 173, 171, 178, 180}},
};
constexpr int kColumnX = 745;
constexpr int kColumnTop = 58;
constexpr int kColumnStep = 65;
constexpr int kColumnWidth = 55;

// Turns a place into edges: {745, 123, 55, 65} becomes {745, 123, 800, 188}.
RECT FromPlace(const RECT& place) {
    return {place.left, place.top, place.left + place.right, place.top + place.bottom};
}

// A null update rectangle means the whole window is being painted, so the part has to be drawn.
bool Meets(const RECT& a, const RECT* update) {
    RECT both;
    return !update || IntersectRect(&both, &a, update);
}

}  // namespace

PlayerView::PlayerView(const PlayerViewParts& parts)
    : m_window(parts.window),
      m_skin(parts.skin),
      m_dispatcher(parts.dispatcher),
      m_nowPlaying(parts.nowPlaying),
      m_lyrics(parts.lyrics),
      m_art(parts.art),
      m_state(parts.state),
      m_productId(parts.productId),
      m_port(parts.nowPlaying) {}

// The strip's GDI objects and the panel's library are plain handles without owners of their own,
// so they are released by hand.
PlayerView::~PlayerView() {
    ReleaseStrip();
    FreeEffectPanel();
}

void PlayerView::SetUp() {
    // The settings object calls back into this view for texts and images, and it must exist before
    // Load and before SetLists hands it to the flow.
    if (!m_settings)
        m_settings = std::make_unique<AudioSettings>(this);
    struct Registration {
        UINT message;
        skin::SkinCallback callback;
        int pages[6];
    };
    // Page lists shorter than six are filled up with zeros, which the loop skips: {4} registers
    // one handler, {1, 2, 3, 5} registers four.
    const Registration kRegistrations[] = {
        {WM_LBUTTONDOWN, OnTapDown, {1, 2, 3, 4, 5, 6}},
        {WM_LBUTTONUP, OnTapUp, {1, 2, 3, 4, 5, 6}},
        {WM_MOUSEMOVE, OnMove, {1, 2, 3, 4, 5, 6}},
        {WM_TIMER, OnTimerTick, {1, 2, 3, 4, 5, 6}},
        {_Audio::WM_GRAPH_EVENT, OnGraph, {1, 2, 3, 4, 5, 6}},
        {nemar::list::kListItemChosen, OnListChosen, {1, 2, 3, 5}},
        {skin::SKIN_AFTER_PAINT, OnAfterPaint, {1, 2, 3, 4, 5, 6}},
        {nemar::sonafx::kPanelView, OnPanelView, {4}},
        {nemar::sonafx::kPanelValuesChanged, OnPanelValues, {4}},
        {nemar::sonafx::kPanelPresetChosen, OnPanelPreset, {4}},
    };
    for (const Registration& r : kRegistrations)
        for (int page : r.pages)
            if (page != 0)
                m_dispatcher->RegisterHandler(this, r.message, r.callback, page);
    // The callback is set before there is a flow, which is why OnMediaStateChanged checks for one.
    m_nowPlaying->Media().SetCallback(OnMediaStateChanged, this);
    m_settings->Load();
    TextViewSetViewPosition(445, 0, 300, 448, false);
    // Without the panel the player still runs, under the name "Normal". With it, the preset is
    // applied but not shown, as the skin is loaded after SetUp and OnCreate shows the name then.
    if (!CreateEffectPanel()) {
        m_presetNumber = nemar::sonafx::kNormalPreset;
        Process().presetName = u"Normal";
    } else {
        ApplyEffectPreset(false);
    }
}

// The flow keeps working with this list provider, the settings, the port and this view, so a new
// provider means a new flow.
void PlayerView::SetLists(NMListProvider* lists) {
    m_lists = lists;
    m_flow = std::make_unique<PlaybackFlow>(lists, m_settings.get(), &m_port, this);
}

// ---- Pages --------------------------------------------------------------------------------

void PlayerView::ShowPage(int page) {
    // The current page changes first, because SwitchPage and the paint code ask the skin manager
    // for it. This call alone does not rebuild the skin's controls.
    m_skin->SetCurrentPage(page);
    const bool listPage = page >= kPageNowPlaying && page <= kPagePlayList;
    // The text view and the panel share the right side with the lists, so whichever does not
    // belong to the new page is hidden before anything is shown.
    if (page != kPageTexts || m_textMode == 0)
        TextViewHide();
    if (m_panel && page != kPageEffects)
        m_panel->Hide();
    if (!m_lists)
        return;
    if (listPage) {
        m_lists->Show();
        // Page numbers are one above list numbers: page 1 selects list 0, page 3 list 2.
        m_lists->SelectList(page - 1);
    } else if (page == kPageEffects) {
        m_lists->Hide();
        if (m_panel) {
            m_panel->SetView(0, 4);
            m_panel->Show();
        }
    } else if (page == kPageTexts) {
        if (m_textMode == 0) {
            m_lists->Show();
            m_lists->SelectList(3);
        } else {
            m_lists->Hide();
            TextViewShow();
        }
    } else if (page == kPageSettings) {
        m_lists->Hide();
        m_settings->FillPage();
    }
}

void PlayerView::SwitchPage(bool redrawAll, bool showCommon) {
    m_skin->SetShowCommon(showCommon);
    m_skin->ShowPage();
    m_dispatcher->ActivatePage();
    // ShowPage on the skin has just set up the page's controls again, so the delete button's state
    // has to be reapplied: it belongs to the file list, not to an open text.
    if (Page() == kPageTexts) {
        if (m_textMode == 0)
            Place(kDeleteButton, kDeletePlace);
        else
            Hide(kDeleteButton);
    }
    if (redrawAll) {
        if (m_lyricsShown && m_lyrics)
            m_lyrics->Show(true);
        InvalidateRect(m_window, nullptr, FALSE);
    } else {
        // A partial redraw leaves the track information in the middle alone, which spares it a
        // needless repaint on a change of tab.
        InvalidateRect(m_window, &kLeftColumn, FALSE);
        InvalidateRect(m_window, &kRightArea, FALSE);
    }
    UpdateTabButtons();
}

void PlayerView::UpdateTabButtons() {
    const int page = Page();
    if (page != kPageNowPlaying && page != kPageFolders)
        return;
    const bool playing = MediaState() == _Audio::MEDIA_PLAYING;
    int placed = kPairOther;
    // The playing look needs three things together: music playing, the now-playing page, and the
    // selected row being the playing file. On the folder page the other button is used.
    if (playing && page == kPageNowPlaying && m_lists) {
        WCHAR current[MAX_PATH] = {};
        if (m_lists->GetCurrentFolder(kNowPlayingList, current, MAX_PATH) &&
            m_nowPlaying->GetPath() == current)
            placed = kPairPlaying;
    }
    Place(placed, kPairPlace);
    Hide(placed == kPairPlaying ? kPairOther : kPairPlaying);
    // The button's images lie side by side in its bitmap, with the pressed one 131 pixels to the
    // right: 262 and 393 while playing, 524 and 655 otherwise.
    const int normal = playing ? 262 : 524;
    SetButtonImage(kPlayButton, normal, normal + 131);
    Invalidate(FromPlace(kPairPlace));
}

int PlayerView::Page() {
    return m_skin->CurrentPage();
}

void PlayerView::ShowPlayingPage() {
    ShowPage(kPageNowPlaying);
    SwitchPage(true, true);
}

// ---- Painting -----------------------------------------------------------------------------

void PlayerView::Paint(HDC target, HDC memory, const RECT* update) {
    const int shift = m_albumDisplay ? kAlbumDisplayShift : 0;
    if (Page() > 0) {
        const RECT strip = {kStripOrigin.x, kStripOrigin.y + shift, kStripOrigin.x + kStripWidth,
                            kStripOrigin.y + shift + kStripHeight};
        if (m_stripMade && Meets(strip, update))
            BitBlt(memory, strip.left, strip.top, kStripWidth, kStripHeight, m_stripDc, 0, 0,
                   SRCCOPY);
        const RECT art = ArtRect();
        if (m_art && m_nowPlaying->AlbumArt() && Meets(art, update))
            m_art->Draw(memory, &art, nullptr);
        if (m_lyricsShown && m_lyrics && m_lyrics->Dc())
            BitBlt(memory, LyricsPanel::kScreenOrigin.x, LyricsPanel::kScreenOrigin.y,
                   LyricsPanel::kWidth, LyricsPanel::kHeight, m_lyrics->Dc(), 0, 0, SRCCOPY);
    }
    const int page = Page();
    const WPARAM dc = reinterpret_cast<WPARAM>(memory);
    const LPARAM area = reinterpret_cast<LPARAM>(update);
    // The provider and the panel take a paint request as an ordinary WM_PAINT call, but with the
    // memory DC in wParam and the update rectangle's address in lParam.
    if (m_lists && (page == kPageNowPlaying || page == kPageFolders || page == kPagePlayList ||
                    (page == kPageTexts && m_textMode == 0)))
        m_lists->WndProc(m_window, WM_PAINT, dc, area);
    else if (page == kPageEffects && m_panel)
        m_panel->WndProc(m_window, WM_PAINT, dc, area);
    else if (page == kPageTexts)
        TextViewPaint(target, memory, update);
    TaskBarPaint(target, memory, update);
}

RECT PlayerView::ArtRect() const {
    // Both places are square: 263 pixels a side in the album display, 204 otherwise.
    return m_albumDisplay ? RECT{119, 28, 382, 291} : RECT{55, 28, 259, 232};
}

bool PlayerView::CreateStrip() {
    if (m_stripMade)
        return true;
    // The window DC is kept as long as the strip exists, because DrawStrip copies to the window
    // outside WM_PAINT.
    m_windowDc = GetDC(m_window);
    if (!m_windowDc)
        return false;
    m_stripDc = CreateCompatibleDC(m_windowDc);
    // The bitmap is made from the window DC. A fresh memory DC holds a monochrome bitmap, and one
    // made compatible with it would have no colours.
    m_stripBitmap =
        m_stripDc ? CreateCompatibleBitmap(m_windowDc, kStripWidth, kStripHeight) : nullptr;
    // ReleaseStrip copes with a half-built strip, so one call cleans up whichever step failed, and
    // a later CreateStrip can try again.
    if (!m_stripBitmap) {
        ReleaseStrip();
        return false;
    }
    m_previousBitmap = SelectObject(m_stripDc, m_stripBitmap);
    m_stripMade = true;
    return true;
}

// The former bitmap is selected back first, since GDI does not delete a bitmap that is still
// selected into a DC. The fields are cleared at the end, so a second call does nothing.
void PlayerView::ReleaseStrip() {
    if (m_stripDc && m_previousBitmap)
        SelectObject(m_stripDc, m_previousBitmap);
    if (m_stripBitmap)
        DeleteObject(m_stripBitmap);
    if (m_stripDc)
        DeleteDC(m_stripDc);
    if (m_windowDc)
        ReleaseDC(m_window, m_windowDc);
    m_stripDc = nullptr;
    m_stripBitmap = nullptr;
    m_previousBitmap = nullptr;
    m_windowDc = nullptr;
    m_stripMade = false;
}

void PlayerView::DrawStrip(int positionSec, int totalSec) {
    if (!m_stripMade)
        return;
    // The strip is redrawn off screen and then copied straight to the window, which avoids flicker
    // and needs no WM_PAINT. Paint reuses the same bitmap later.
    const int filled =
        PaintStrip(m_stripDc, m_state ? m_state->elapsedDigits : nullptr,
                   m_state ? m_state->totalDigits : nullptr, positionSec, totalSec, m_ab.Points());
    // The slider's hit area follows from the filled length and the layout, so it is worked out
    // anew with each drawing.
    m_handleRect = HandleRect(filled, m_albumDisplay);
    const int shift = m_albumDisplay ? kAlbumDisplayShift : 0;
    BitBlt(m_windowDc, kStripOrigin.x, kStripOrigin.y + shift, kStripWidth, kStripHeight, m_stripDc,
           0, 0, SRCCOPY);
}

void PlayerView::RedrawStrip() {
    DrawStrip(m_port.PositionSec(), m_port.DurationSec());
}

// ---- Texts and layout ---------------------------------------------------------------------

void PlayerView::ShowTrackTexts() {
    // The layout is settled first, because its result decides below whether the information rows
    // are visible and need their texts.
    const bool lyricsShown = ShowLyricsOrInfo();
    const std::u16string path = m_nowPlaying->GetPath();
    const WCHAR* noTag = LanguageString(113);
    // No file, no list provider or an empty list 0 all count as nothing to show, and the rows then
    // get placeholder texts.
    const bool empty = path.empty() || !m_lists || m_lists->GetCount(kNowPlayingList) == 0;
    TrackTexts texts;
    if (empty) {
        texts = {LanguageString(114), noTag, noTag, noTag, noTag, u"--Kbps / --KHz"};
    } else {
        texts = MakeTrackTexts(path, m_nowPlaying->Info(), noTag);
    }
    SetValueText(kFileName, texts.fileName, true);
    // With lyrics on screen the five information rows are covered, so they are left alone. The
    // file name is set either way.
    if (empty || !lyricsShown) {
        const std::pair<int, const std::u16string*> kTexts[] = {{701, &texts.album},
                                                                {702, &texts.artist},
                                                                {705, &texts.genre},
                                                                {703, &texts.title},
                                                                {558, &texts.rate}};
        for (const auto& [id, text] : kTexts)
            SetValueText(id, *text, true);
    }
    Invalidate(kInfoArea);
}

bool PlayerView::ShowLyricsOrInfo() {
    const int state = MediaState();
    // Lyrics need the normal layout, a loaded text, the setting switched on, and a track that is
    // playing or paused. The answer is kept in m_lyricsShown, which Paint and SwitchPage read.
    const bool show = !m_albumDisplay && m_lyrics && m_lyrics->HasLyrics() &&
                      m_settings->Lyric() == 1 &&
                      (state == _Audio::MEDIA_PLAYING || state == _Audio::MEDIA_PAUSED);
    m_lyricsShown = show;
    if (show)
        m_lyrics->Show(true);
    ApplyLayout(show);
    return show;
}

void PlayerView::ApplyLayout(bool lyricsShown) {
    for (const ControlPlace& place : LayoutPlaces(m_albumDisplay, lyricsShown)) {
        if (place.hidden)
            Hide(place.id);
        else
            Place(place.id, place.rect);
    }
}

void PlayerView::UpdatePlayButtons(bool invalidate) {
    bool currentIsPlaying = false;
    if (m_lists) {
        WCHAR current[MAX_PATH] = {};
        // The provider gives the selected entry's path here. It is compared with the open file, so
        // a selected but different track does not count as playing.
        currentIsPlaying = m_lists->GetCurrentFolder(kNowPlayingList, current, MAX_PATH) &&
                           m_nowPlaying->GetPath() == current;
    }
    const PlayButtons buttons =
        PlayButtonsFor(MediaState(), currentIsPlaying, m_ab.Points().state != 0);
    if (buttons.changes) {
        Place(buttons.placedId, kPairPlace);
        Hide(buttons.placedId == kPairPlaying ? kPairOther : kPairPlaying);
        // The pair button has its pressed picture below the normal one, unlike the play button,
        // whose pictures lie side by side; so it is set here directly and not through
        // SetButtonImage.
        m_skin->Store().SetSourcePoints(buttons.placedId, skin::SkinList::Visible,
                                        {buttons.pairImageX, 0},
                                        {buttons.pairImageX, kPressedRowY});
        SetButtonImage(kPlayButton, buttons.playImages[0], buttons.playImages[1]);
    }
    // Both lists are changed, so the indicator keeps its picture when the page's controls are set
    // up again.
    for (skin::SkinList list : {skin::SkinList::All, skin::SkinList::Visible})
        m_skin->Store().SetSourcePoints(kStateIndicator, list, {buttons.abIndicatorX, kIndicatorY},
                                        {buttons.abIndicatorX, kIndicatorY});
    if (buttons.resetAB)
        ResetAB();
    if (buttons.showTexts)
        ShowTrackTexts();
    if (invalidate) {
        Invalidate(FromPlace(kPairPlace));
        InvalidateControl(kPlayButton);
        InvalidateControl(kStateIndicator);
    }
}

void PlayerView::ShowPresetName() {
    SetValueText(kPresetName, Process().presetName, true);
}

// ---- The effect panel ---------------------------------------------------------------------

bool PlayerView::CreateEffectPanel() {
    // A failed attempt ends with the library handle null, so a later call tries again. A handle
    // that is still set belongs to a finished panel.
    if (m_panelLibrary)
        return m_panel != nullptr;
    m_panelLibrary = LoadLibraryW(u"NM_DISPSONAFX.dll");
    if (!m_panelLibrary)
        return false;
    using GetPanel = NMSonafxPanel* (*)();
    auto getPanel = ProcAddressAs<GetPanel>(m_panelLibrary, "GetDllClass");
    m_panel = getPanel ? getPanel() : nullptr;
    if (!m_panel || !m_panel->Create(m_window, 445, 0, kEffectParameterFile)) {
        FreeEffectPanel();
        return false;
    }
    m_panel->Hide();
    return true;
}

// The panel object belongs to its library: it gets no call, the library is freed.
void PlayerView::FreeEffectPanel() {
    if (m_panelLibrary)
        FreeLibrary(m_panelLibrary);
    m_panelLibrary = nullptr;
    m_panel = nullptr;
}

void PlayerView::ApplyEffectPreset(bool showName) {
    SonafxPreset preset{};
    // Without a panel, or if it does not hand out a preset, the number, the name and the sound
    // settings stay as they were.
    if (!m_panel || m_panel->GetPreset(&preset) != 1)
        return;
    for (DWORD model : kPresetModels)
        if (m_productId == model)
            m_nowPlaying->Media().SetSonafxParams(preset.bbe, preset.m3b, preset.threeDs,
                                                  preset.mpe, preset.ste, preset.reverb,
                                                  preset.reverbMode, &preset.equaliser);
    // The number is remembered so that the panel's later messages can be matched against the
    // preset now in force.
    m_presetNumber = preset.number;
    // The name comes from the library in a fixed array, so its last place is set to zero before it
    // is read as a string.
    preset.name[nemar::sonafx::kPresetNameChars - 1] = 0;
    Process().presetName = preset.name;
    NKDbgPrintfW(u"SX Preset - %d: %s\r\n", m_presetNumber, preset.name);
    m_nowPlaying->DecidePowerMode();
    if (showName)
        ShowPresetName();
}

void PlayerView::ArrangeEffectColumn(WPARAM view) {
    // The view number indexes a table of two rows, so larger values are turned away here. WPARAM
    // is unsigned, and a negative value would arrive as a large one.
    if (Page() != kPageEffects || view > 1)
        return;
    const EffectColumn& column = kEffectColumns[view];
    for (int id : column.hidden)
        if (id)
            Hide(id);
    // The slot sets the height on screen: slot 0 lies at y 58 and slot 2 at 58 + 2 * 65 = 188.
    for (int slot = 0; slot < 6; ++slot)
        if (column.shown[slot])
            Place(column.shown[slot],
                  {kColumnX, kColumnTop + slot * kColumnStep, kColumnWidth, kColumnStep});
    const RECT area = {745, 28, 800, 480};
    Invalidate(area);
}

void PlayerView::EffectPanelChosen() {
    if (m_panel)
        m_panel->OnListItem(m_skin);
}

// ---- Page actions -------------------------------------------------------------------------

void PlayerView::Up() {
    switch (Page()) {
        case kPageFolders:
        case kPagePlayList:
            m_lists->PageUp();
            break;
        case kPageEffects:
            if (m_panel)
                m_panel->Up();
            break;
        case kPageTexts:
            // On the texts page an open text scrolls itself, otherwise the file list does. Both
            // branches are cast to void because the conditional operator needs them to agree in
            // type.
            m_textMode ? static_cast<void>(TextViewPageUp()) : static_cast<void>(m_lists->PageUp());
            break;
        case kPageSettings:
            m_settings->MoveSelection(kButtonUp);
            break;
        default:
            break;
    }
}

void PlayerView::Down() {
    switch (Page()) {
        case kPageFolders:
        case kPagePlayList:
            m_lists->PageDown();
            break;
        case kPageEffects:
            if (m_panel)
                m_panel->Down();
            break;
        case kPageTexts:
            m_textMode ? static_cast<void>(TextViewPageDown())
                       : static_cast<void>(m_lists->PageDown());
            break;
        case kPageSettings:
            m_settings->MoveSelection(kButtonDown);
            break;
        default:
            break;
    }
}

// On the texts page the button first closes an open text. With the file list showing, it acts as
// the folder button.
void PlayerView::Back() {
    if (Page() == kPageFolders)
        m_lists->FolderButton();
    else if (Page() == kPageTexts)
        m_textMode ? CloseTextView() : static_cast<void>(m_lists->FolderButton());
}

void PlayerView::Increase() {
    if (Page() == kPageEffects && m_panel)
        m_panel->Increase();
    else if (Page() == kPageSettings && m_settings->ChangeValue(kButtonIncrease) == kRowLyric)
        ShowTrackTexts();
}

void PlayerView::Decrease() {
    if (Page() == kPageEffects && m_panel)
        m_panel->Decrease();
    else if (Page() == kPageSettings && m_settings->ChangeValue(kButtonDecrease) == kRowLyric)
        ShowTrackTexts();
}

void PlayerView::TextItemChosen() {
    if (m_textMode != 0 || !m_lists)
        return;
    NMListItem item{};
    m_lists->GetCurrentItem(3, &item);
    // Choosing a folder opens it in the same list, and the page stays in list mode.
    if (item.flags & nemar::list::kItemFolder) {
        m_lists->OpenCurrentItem();
        return;
    }
    Hide(kDeleteButton);
    if (!item.path[0])
        return;
    m_lists->Hide();
    TextViewShow();
    // A mode other than 0 makes Paint, Up, Down and Back address the text view in place of the
    // list.
    m_textMode = 2;
    TextViewSetTextFile(item.path);
    if (m_lyricsShown && m_lyrics)
        m_lyrics->Show(true);
    InvalidateRect(m_window, nullptr, FALSE);
}

void PlayerView::CloseTextView() {
    Place(kDeleteButton, kDeletePlace);
    TextViewHide();
    // The mode goes back to 0 before the repaint requested below, or Paint would still draw the
    // text view.
    m_textMode = 0;
    m_lists->Show();
    m_lists->SelectList(3);
    if (m_lyricsShown && m_lyrics)
        m_lyrics->Show(true);
    InvalidateRect(m_window, nullptr, FALSE);
}

// ---- FlowScreen ---------------------------------------------------------------------------

void PlayerView::ShowMessage(int stringId) {
    ShowMessageBox(LanguageString(stringId), 33, 1000, m_window);
}

void PlayerView::ResetAB() {
    // The button's picture is changed only if Reset reports that there was something to reset.
    if (m_ab.Reset()) {
        const auto [normal, pressed] = AbRepeat::Images(0);
        SetButtonImage(kAbButton, normal, pressed);
    }
}

void PlayerView::PostAdvance(bool manual) {
    // Posted, so the advance runs after the current handler has finished with the lists.
    PostMessageW(m_window, kAdvanceMessage, manual ? 1 : 0, 0);
}

void PlayerView::RestartSecondTimer() {
    // A running seek would compete with the second timer, so it is stopped first. SetTimer with an
    // id already in use replaces that timer, so a repeated call does not create a second one.
    KillSeekTimers();
    SetTimer(m_window, kSecondTimerId, kSecondTimerMs, nullptr);
}

void PlayerView::KillSeekTimers() {
    KillTimer(m_window, kRewindTimerId);
    KillTimer(m_window, kForwardTimerId);
}

void PlayerView::KillPlayTimers() {
    KillTimer(m_window, kSecondTimerId);
    KillTimer(m_window, kLyricsTimerId);
}

void PlayerView::LyricsToFirstLine() {
    if (m_lyrics) {
        m_lyrics->Restart();
        m_lyrics->Update(0);
    }
}

// ---- AudioSettingsScreen ------------------------------------------------------------------

const WCHAR* PlayerView::String(int id) {
    return Process().strings.GetString(id);
}

// Texts are kept in the all list too, so they come back when their page is shown again.
void PlayerView::SetValueText(int id, const std::u16string& text, bool invalidate) {
    m_skin->SetControlTextAll(id, text);
    m_skin->SetControlText(id, text, invalidate);
}

void PlayerView::SetButtonImage(int id, int normalX, int pressedX) {
    // The picture goes into both the full and the visible list, so it shows now and is still right
    // after the page has been left and shown again.
    for (skin::SkinList list : {skin::SkinList::All, skin::SkinList::Visible})
        m_skin->Store().SetSourcePoints(id, list, {normalX, 0}, {pressedX, 0});
    InvalidateControl(id);
}

void PlayerView::SetMediaSpeed(int percent) {
    m_nowPlaying->Media().SetPlaybackSpeed(percent);
}

void PlayerView::PlaybackSpeedChanged(int) {
    // The power mode is decided again for the new speed, and list 0's label is built afresh from
    // the settings, so the argument itself is not needed.
    m_nowPlaying->DecidePowerMode();
    if (m_lists)
        m_lists->SetRootLabel(kNowPlayingList, m_settings->BuildNowPlayingLabel().c_str());
}

void PlayerView::PlayScopeChanged(WPARAM kind, LPARAM value) {
    // The lists are not touched here. The change is posted to the window, and
    // CMainCtl::OnPlayScopeChanged rebuilds list 0 from it.
    PostMessageW(m_window, kPlayScopeChanged, kind, value);
}

void PlayerView::LyricChanged() {
    if (m_lyrics && m_lyrics->HasLyrics()) {
        m_lyrics->Show(true);
        const RECT area = {206, 42, 441, 174};
        Invalidate(area);
    }
}

void PlayerView::HighlightRow(int row) {
    constexpr int kBar = 780, kOuterBox = 781, kLeftArrow = 782, kRightArrow = 783;
    constexpr int kInnerBox = 784;
    RECT rowPlace{};
    skin::CSkinStore& store = m_skin->Store();
    // If the row has no place on the page, nothing is moved and the former highlight stays.
    if (!m_skin->GetControlRect(row, &rowPlace))
        return;
    // The bar, the arrows and the boxes are placed from the row's top left corner; the boundary
    // row has its own variant.
    const HighlightPlaces places = HighlightFor({rowPlace.left, rowPlace.top}, row == kRowBoundary);
    store.MoveControlTo(kBar, row);
    store.SetControlOrigin(kLeftArrow, places.leftArrow.x, places.leftArrow.y);
    store.SetControlOrigin(kRightArrow, places.rightArrow.x, places.rightArrow.y);
    m_skin->SetControlRect(kOuterBox, places.outerBox);
    m_skin->SetControlRect(kInnerBox, places.innerBox);
    for (int id = kRowPlaybackSpeed; id <= kRowTermOfSkip; ++id)
        store.EnableControls(id, kBar);
    for (int id : {kOuterBox, kInnerBox, kBar})
        store.DisableControls(row, id);
    const RECT page = {445, 28, 745, 448};
    Invalidate(page);
}

// ---- Helpers ------------------------------------------------------------------------------

void PlayerView::Place(int id, const RECT& rect) {
    m_skin->SetControlPos(id, rect.left, rect.top, rect.right, rect.bottom);
}

void PlayerView::Hide(int id) {
    // Only the visible list is changed, so the control's place in the full list survives. This is
    // why hidden buttons have to be hidden again after a page is set up.
    m_skin->Store().ClearControlRect(id, skin::SkinList::Visible);
}

void PlayerView::Invalidate(const RECT& rect) {
    InvalidateRect(m_window, &rect, FALSE);
}

void PlayerView::InvalidateControl(int id) {
    RECT place{};
    // A control without a place is passed over. The rectangle found is a place with width and
    // height, so it is converted to edges before use.
    if (m_skin->GetControlRect(id, &place))
        Invalidate(FromPlace(place));
}

int PlayerView::MediaState() const {
    return m_nowPlaying->Media().State();
}

// ---- Handlers the kit calls ---------------------------------------------------------------

void PlayerView::OnGraph(WPARAM, LPARAM, int, void* self, void*, void*, void*) {
    PlayerView* view = static_cast<PlayerView*>(self);
    // The handlers are registered in SetUp, before SetLists makes the flow, so an early message
    // finds none and is dropped.
    if (view->m_flow)
        view->m_flow->OnGraphEvent(0);
}

void PlayerView::OnListChosen(WPARAM, LPARAM, int, void* self, void*, void*, void*) {
    PlayerView* view = static_cast<PlayerView*>(self);
    if (view->m_flow)
        view->m_flow->OnListItemChosen(_Audio::OpeningMedia);
}

void PlayerView::OnAfterPaint(WPARAM, LPARAM, int, void* self, void* paintDc, void* memoryDc,
                              void* update) {
    // The kit passes the addresses of the two DCs, not the handles themselves, hence the extra
    // dereference. The update rectangle may be null.
    static_cast<PlayerView*>(self)->Paint(*static_cast<HDC*>(paintDc), *static_cast<HDC*>(memoryDc),
                                          static_cast<const RECT*>(update));
}

void PlayerView::OnPanelView(WPARAM wParam, LPARAM, int, void* self, void*, void*, void*) {
    static_cast<PlayerView*>(self)->ArrangeEffectColumn(wParam);
}

void PlayerView::OnPanelValues(WPARAM, LPARAM lParam, int, void* self, void*, void*, void*) {
    PlayerView* view = static_cast<PlayerView*>(self);
    // Reacts when the values changed are those of the preset in force. An edit to another preset
    // has no effect on the sound until that one is chosen.
    if (view->m_panel && lParam == view->m_presetNumber)
        view->ApplyEffectPreset(true);
}

void PlayerView::OnPanelPreset(WPARAM wParam, LPARAM, int, void* self, void*, void*, void*) {
    PlayerView* view = static_cast<PlayerView*>(self);
    // The opposite test: choosing the preset already in force changes nothing. In both handlers
    // the number is just a filter, since ApplyEffectPreset reads the values from the panel itself.
    if (view->m_panel && static_cast<int>(wParam) != view->m_presetNumber)
        view->ApplyEffectPreset(true);
}

void PlayerView::OnMediaStateChanged(void* context, int event, int param, int) {
    PlayerView* view = static_cast<PlayerView*>(context);
    if (view->m_flow)
        view->m_flow->OnMediaState(event, param);
}

}  // namespace tunora
