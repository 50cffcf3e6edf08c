// PlayerView: the audio player's main screen. The skin kit draws the script's controls; the
// view adds what follows playback (the strip with the bar and the two times, the track texts,
// the play buttons, the album art and the lyrics), embeds the list provider, the effect panel
// and the text view in the right area, switches the six pages and answers taps, the seek bar
// and the timers. What plays next is the playback flow's; the values of the settings page are
// AudioSettings'. The view is the flow's and the settings' screen.
#pragma once

#include "now_playing_port.h"

#include "player/audio_settings.h"
#include "player/playback_flow.h"
#include "player/seek_bar.h"
#include "player/strip_drawing.h"

#include <windows.h>

#include <memory>
#include <string>

class NMListProvider;
class NMSonafxPanel;

namespace skin {
class CSkinManager;
class CSkinEventDispatcher;
}  // namespace skin

namespace tunora {

class AlbumArt;
class LyricsPanel;
class NowPlaying;
struct AudioAppState;

// The page numbers of the script.
inline constexpr int kPageNowPlaying = 1;
inline constexpr int kPageFolders = 2;
inline constexpr int kPagePlayList = 3;
inline constexpr int kPageEffects = 4;
inline constexpr int kPageTexts = 5;
inline constexpr int kPageSettings = 6;

inline constexpr WCHAR kEffectParameterFile[] =
    u"\\NAND\\Program Files\\NemarApp\\Data\\AUDIO_SXPARAM.dat";

struct PlayerViewParts {
    HWND window = nullptr;
    skin::CSkinManager* skin = nullptr;
    skin::CSkinEventDispatcher* dispatcher = nullptr;
    NowPlaying* nowPlaying = nullptr;
    LyricsPanel* lyrics = nullptr;
    AlbumArt* art = nullptr;
    AudioAppState* state = nullptr;
    DWORD productId = 0;
};

class PlayerView final : public FlowScreen, public AudioSettingsScreen {
public:
    explicit PlayerView(const PlayerViewParts& parts);
    ~PlayerView() override;
    PlayerView(const PlayerView&) = delete;
    PlayerView& operator=(const PlayerView&) = delete;

    // Registers the handlers, creates and loads the settings, sets the media callback and
    // loads the effect panel.
    void SetUp();
    // Keeps the list provider and builds the playback flow over it.
    void SetLists(NMListProvider* lists);
    NMListProvider* Lists() const { return m_lists; }
    AudioSettings* Settings() { return m_settings.get(); }
    PlaybackFlow* Flow() { return m_flow.get(); }
    NMSonafxPanel* Panel() const { return m_panel; }

    // Pages.
    void ShowPage(int page);
    void SwitchPage(bool redrawAll, bool showCommon);
    void UpdateTabButtons();

    // Drawing.
    bool CreateStrip();
    void ReleaseStrip();
    void DrawStrip(int positionSec, int totalSec);
    void ShowTrackTexts();
    bool ShowLyricsOrInfo();
    void ApplyLayout(bool lyricsShown);
    void UpdatePlayButtons(bool invalidate);
    void ApplyEffectPreset(bool showName);
    void FreeEffectPanel();
    bool AlbumDisplay() const { return m_albumDisplay; }
    void SetAlbumDisplay(bool on) { m_albumDisplay = on; }
    void SetDrawingOn(bool on) { m_drawingOn = on; }
    void ShowPresetName();

    // Page actions (player control 43..46 and the column buttons).
    void Up();
    void Down();
    void Back();
    void Increase();
    void Decrease();

    // Input (player_view_touch.cpp).
    void OnButtonDown(WPARAM wParam, LPARAM lParam, int id);
    void OnButtonUp(WPARAM wParam, LPARAM lParam, int id);
    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void StartSeekRun(UINT_PTR timerId);
    void SeekStep(UINT_PTR timerId);
    void EndSeek();
    void ToggleAB();
    void CheckAB(int positionSec);
    void PressTab(int page);

    // The play list (play_list_edit.cpp).
    void AddToPlayList();
    void ClearPlayList();
    void DeleteListItem();

    // FlowScreen.
    int Page() override;
    void ShowMessage(int stringId) override;
    void RefreshPlayButtons() override { UpdatePlayButtons(true); }
    void RedrawStrip() override;
    void ResetAB() override;
    int AbState() override { return m_ab.Points().state; }
    int PointA() override { return m_ab.Points().a; }
    void PostAdvance(bool manual) override;
    void RestartSecondTimer() override;
    void KillSeekTimers() override;
    void KillPlayTimers() override;
    void ResetSeekRun() override { m_seekRun.ResetSpeed(); }
    void ShowPlayingPage() override;
    void EffectPanelChosen() override;
    void TextItemChosen() override;
    void LyricsToFirstLine() override;

    // AudioSettingsScreen.
    const WCHAR* String(int id) override;
    void SetValueText(int id, const std::u16string& text, bool invalidate) override;
    void SetButtonImage(int id, int normalX, int pressedX) override;
    void SetMediaSpeed(int percent) override;
    void PlaybackSpeedChanged(int percent) override;
    void PlayScopeChanged(WPARAM kind, LPARAM value) override;
    void LyricChanged() override;
    void HighlightRow(int row) override;

private:
    static void OnTapDown(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnTapUp(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnMove(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnTimerTick(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnGraph(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnListChosen(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnAfterPaint(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnPanelView(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnPanelValues(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnPanelPreset(WPARAM, LPARAM, int, void*, void*, void*, void*);
    static void OnMediaStateChanged(void* context, int event, int param, int reserved);

    void Paint(HDC target, HDC memory, const RECT* update);
    bool CreateEffectPanel();
    void ArrangeEffectColumn(WPARAM view);
    void OnButtonAction(WPARAM wParam, LPARAM lParam, int id);
    void TapSeek(LPARAM lParam);
    void PreviewDrag(LPARAM lParam);
    void RefreshStrip();
    void ToggleAlbumDisplay();
    void CloseTextView();
    void Place(int id, const RECT& rect);
    void Hide(int id);
    void Invalidate(const RECT& rect);
    void InvalidateControl(int id);
    int MediaState() const;
    RECT ArtRect() const;

    HWND m_window;
    skin::CSkinManager* m_skin;
    skin::CSkinEventDispatcher* m_dispatcher;
    NowPlaying* m_nowPlaying;
    LyricsPanel* m_lyrics;
    AlbumArt* m_art;
    AudioAppState* m_state;
    DWORD m_productId;

    NMListProvider* m_lists = nullptr;
    HMODULE m_panelLibrary = nullptr;
    NMSonafxPanel* m_panel = nullptr;
    std::unique_ptr<AudioSettings> m_settings;
    NowPlayingPort m_port;
    std::unique_ptr<PlaybackFlow> m_flow;
    AbRepeat m_ab;
    SeekRun m_seekRun;

    int m_textMode = 0;  // page 5: 0 the text list, 2 the text view shows a file
    bool m_drawingOn = true;
    int m_pressedControl = -1;
    int m_presetNumber = 0;
    int m_slideTicks = 0;
    RECT m_handleRect{};
    bool m_albumDisplay = false;
    bool m_lyricsShown = false;

    // The 390 x 67 strip, drawn off screen and copied to the window.
    bool m_stripMade = false;
    HDC m_windowDc = nullptr;
    HDC m_stripDc = nullptr;
    HBITMAP m_stripBitmap = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
};

}  // namespace tunora
