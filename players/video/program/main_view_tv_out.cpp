// CMainView's TV and HDMI output and the frame capture: the TV-out button, the output modes,
// the shell's three return steps, the two text boxes of the TV pages and the capture button.
// The decisions live in output/ and capture/; this file moves the window and the pages.
#include "main_view.h"

#include "app_state.h"

#include "capture/capture_file_name.h"
#include "capture/video_capture.h"
#include "device/device_drivers.h"
#include "device/drawing_helpers.h"
#include "device/file_helpers.h"
#include "device/hdmi_mode_detect.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/shell_link.h"
#include "engine/media_player.h"
#include "output/hdmi_overlay.h"
#include "output/tv_out_modes.h"
#include "output/tv_text_box.h"
#include "skin/kit_strings.h"
#include "skin/skin_manager.h"

#include <nm_taskbar.h>
#include <nm_textview.h>

namespace cinora {
namespace {

// Moves playback between the panel and a composite or HDMI screen, and saves frames to files.
// OnButtonTVOutClk pauses the player, switches the mode, window and page, then plays again; the
// shell later leads back through steps 0, 1 and 2 of OnTVOutOnOff. The tvOutActive flag is true
// from just before the switch until step 2, and the button, the return steps and the TV texts all
// depend on it. Capture and TV output exclude each other at the start: output cannot begin while a
// capture is busy.
constexpr DWORD kCapabilityHdmi1080 = 0x20;
constexpr int kStringNotPlaying = 322, kStringNoCable = 324;
constexpr int kStringCaptureFailed = 321, kStringCaptureSaved = 257;
constexpr int kPanelWidth = 800, kPanelHeight = 480;
constexpr UINT kTvMessageMs = 2000;

// The display-area presets by output area.
void ApplyArea(MediaPlayer& player, TvArea area, DWORD ntscDisplaySize) {
    using Preset = void (MediaPlayer::*)();
    // The entries must follow the order of TvArea's values, since the area is the index. The first
    // is null and must not be called; Ntsc is handled before the lookup because its method takes
    // an argument.
    constexpr Preset kPresets[] = {nullptr, &MediaPlayer::SetAreaPAL, &MediaPlayer::SetAreaHDMI480,
                                   &MediaPlayer::SetAreaHDMI720, &MediaPlayer::SetAreaHDMI1080};
    if (area == TvArea::Ntsc)
        player.SetAreaNTSC(NtscAreaLeft(ntscDisplaySize));
    else
        (player.*kPresets[static_cast<int>(area)])();
}

}  // namespace

bool CMainView::TvOutAllowed() const {
    return m_env.state->modelId != kModelWithoutTvOut && !m_env.state->tvOutActive &&
           !m_capture.Busy();
}

// During TV output this key steps the aspect ratio, and the name of the new ratio is shown on the
// TV.
void CMainView::OnTvOutVolumeKey() {
    if (m_env.state->modelId == kModelWithoutTvOut || !m_env.state->tvOutActive)
        return;
    std::u16string aspect;
    Settings().StepAspectRatio(kCmdValueUp, &aspect);
    ShowTVMessage(aspect);
}

void CMainView::OnButtonTVOutClk() {
    VideoAppState& state = *m_env.state;
    if (!TvOutAllowed())
        return;
    if (PlayerState() != media::MEDIA_PLAYING) {
        NM_ShowMsgBox(m_env.window, String(kStringNotPlaying), 33, 3000, 0, 0);
        return;
    }
    const bool av = NM_IsAVCableAttached(), hdmi = NM_CheckHDMICableAttached(state.modelId);
    if (!av && !hdmi) {
        NM_ShowMsgBox(m_env.window, String(kStringNoCable), 17, 3000, 0, 0);
        return;
    }
    NKDbgPrintfW(u"VIDEO => OnButtonTVOutClk() +++ bHDMICableAttached = %d, bAVCableAttached = %d\r\n",
                 hdmi ? 1 : 0, av ? 1 : 0);
    SetMenuMovie(false);
    const TvOutSettings settings = ReadTvOutSettings(state.modelId);
    // Only one bit of the model id counts: 0x25 has 0x20 set and allows 1080, while 0x05 does not.
    const bool allow1080 = (state.modelId & kCapabilityHdmi1080) != 0;
    // Detection is passed as a function, so the display is queried only if the choice needs it.
    // Both cables may be attached, and the choice settles which one is used.
    const auto choice =
        ChooseTvOutput(av, hdmi, settings, [allow1080] { return NM_AutoDetect_HDMI_Mode(allow1080); });

    state.tvOutActive = true;
    m_env.player->Control().SetOutputFlags(true, choice->interlaced);
    // Captions stop first, so no caption is drawn while the window and output change size.
    m_env.player->SetCaptionTimer(false);
    m_env.player->PausePlayback();
    m_lists->Hide();
    TaskBarHide();
    TextViewHide();
    FillClientBlack(m_env.window);
    Sleep(1);

    const TvOutModeRow& row = RowOf(choice->mode);
    // The HDMI trace names the resolution setting's value (1 480 lines .. 4 1080p).
    NKDbgPrintfW(row.hdmi ? u"VIDEO => OnButtonTVOutClk() - HDMI: %d\r\n"
                          : u"VIDEO => OnButtonTVOutClk() - Composite\r\n",
                 static_cast<int>(choice->mode) - static_cast<int>(TvOutMode::Hdmi480) + 1);
    // This sets the current page, so it must come before the font rebuild and the page drawing,
    // which depend on it.
    SwitchToOutput(choice->mode, settings.ntscDisplaySize);
    if (row.hdmi)
        CreateOverlay(row, allow1080);
    // The caption font is sized for the output's raster.
    m_env.player->Captions().Font().Rebuild(CurrentPage());
    ShowPage(false, false, false);
    SetForegroundWindow(m_env.window);
    SetFocus(m_env.window);
    Sleep(1);
    if (!row.hdmi) {
        FillClientBlack(m_env.window);
        SendToShell(WM_TVOUT_ONOFF, 2, 0);  // starts the composite signal
    }
    m_env.player->Play(0, true);
    m_env.player->SetCaptionTimer(true);
    RefreshDisplay(false);
    // The output starts with the playing file's name, cleared as a new file's name is.
    state.fileNameDisplay = true;
    SetTimer(m_env.window, kFileNameTimer, 3000, nullptr);
    ShowTVFileName(skin::GetFileNameFromPath(LoadedPath()));
    NKDbgPrintfW(u"VIDEO => OnButtonTVOutClk() ---\r\n");
}

// The shell changes the output mode first, then the window takes that mode's size, and only then
// is the picture area set and the TV page selected.
void CMainView::SwitchToOutput(TvOutMode mode, DWORD ntscDisplaySize) {
    const TvOutModeRow& row = RowOf(mode);
    SendToShell(WM_TVOUT_ONOFF, 1, static_cast<LPARAM>(mode));
    MoveWindow(m_env.window, 0, 0, row.width, row.height, TRUE);
    Sleep(1);
    ApplyArea(*m_env.player, row.area, ntscDisplaySize);
    m_env.skin->SetCurrentPage(row.page);
}

void CMainView::OnTVOutOnOff(int on, int step) {
    VideoAppState& state = *m_env.state;
    if (on != 0 || state.modelId == kModelWithoutTvOut || !state.tvOutActive)
        return;
    switch (step) {
    case 0:
        // Only a playing film is paused here, so a player that is already stopped stays so through
        // the later steps.
        if (PlayerState() == media::MEDIA_PLAYING) {
            m_env.player->SetCaptionTimer(false);
            m_env.player->PausePlayback();
        }
        break;
    case 1:
        m_env.player->Control().SetOutputFlags(false, false);
        HideFileName();
        GoSettingPage();
        MoveWindow(m_env.window, 0, 0, kPanelWidth, kPanelHeight, TRUE);
        Sleep(1);
        // The first call ran while the window still had the TV size; this one runs with the window
        // at 800 by 480.
        GoSettingPage();
        break;
    case 2:
        state.tvOutActive = false;
        DeleteOverlay();
        // Step 1 has already left the TV page, so the font is rebuilt for the panel's page.
        m_env.player->Captions().Font().Rebuild(CurrentPage());
        if (PlayerState() == media::MEDIA_PAUSED) {
            m_env.player->Play(0, true);
            m_env.player->SetCaptionTimer(true);
        }
        break;
    default:
        break;
    }
}

// The plane above the HDMI picture; the captions' band goes there while it lives.
void CMainView::CreateOverlay(const TvOutModeRow& row, bool largePlane) {
    // The sink keeps a raw pointer to the overlay plus copies of the size, so the overlay must
    // outlive it. DeleteOverlay therefore removes the sink before destroying the object.
    m_overlay = std::make_unique<HdmiOverlay>(largePlane);
    HdmiOverlay* overlay = m_overlay.get();
    const int width = row.width, height = row.height;
    m_env.player->Captions().Painter().SetOverlaySink(
        [overlay, width, height](const void* pixels, int x, int y, int w, int h) {
            overlay->Update(width, height, x, y, w, h, static_cast<const std::uint16_t*>(pixels),
                            0, 0);
        });
}

void CMainView::DeleteOverlay() {
    m_env.player->Captions().Painter().SetOverlaySink(nullptr);
    m_overlay.reset();
}

void CMainView::ShowTVText(TvTextKind kind, std::u16string_view text) {
    int x = 0, y = 0, w = 0, h = 0;
    m_env.player->Control().ComputeDestination(&x, &y, &w, &h);
    // A page without an output row shows no text. For composite output the overlay is null, and
    // the box gets the window as its target.
    const TvOutModeRow* row = RowOfPage(CurrentPage());
    if (!row)
        return;
    TvTextTarget target{m_env.window, row->hdmi ? m_overlay.get() : nullptr, row->hdmi,
                        row->width, row->height};
    DrawTvTextBox(target, {x, y, w, h}, kind, text);
}

void CMainView::ShowTVMessage(std::u16string_view text) {
    // The old timer goes first, so it cannot clear a newer message: with texts at 0 and 1500 ms,
    // the second stays until 3500 ms, not 2000. Empty text erases the box and sets no timer.
    KillTimer(m_env.window, kTvMessageTimer);
    if (!IsPlayingOrPaused() || !m_env.state->tvOutActive)
        return;
    ShowTVText(TvTextKind::Message, text);
    if (!text.empty())
        SetTimer(m_env.window, kTvMessageTimer, kTvMessageMs, nullptr);
}

void CMainView::ShowTVFileName(std::u16string_view text) {
    if (!m_env.state->tvOutActive)
        return;
    ShowTVText(TvTextKind::FileName, text);
}

void CMainView::Capture() {
    if (!IsPlayingOrPaused() || m_capture.Busy())
        return;
    RestartHideMenuTimer();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CreateFolderPath(kCaptureFolder);
    const std::u16string path = UniqueCapturePath(kCaptureFolder, CaptureStem(now));
    // Messages are silent on the TV: the choice is the press's (TV-out cannot start while a
    // capture runs).
    const bool silent = m_env.state->tvOutActive;
    const HWND owner = m_env.window;
    const std::u16string failed = String(kStringCaptureFailed);
    const std::u16string saved = String(kStringCaptureSaved);
    // The report captures copies of the texts, the window handle and the silent flag, so it holds
    // no reference to this call's locals and can run after Capture has returned.
    auto report = [=](bool written, const std::u16string& file) {
        if (silent)
            return;
        const std::u16string text =
            written ? skin::GetFileNameFromPath(file) + u"\n" + saved : failed;
        NM_ShowMsgBox(owner, text.c_str(), 32, 1000, 0, 0);
    };
    // With an empty path the capture is never started, and the failure message is shown from here.
    if (path.empty() || !m_capture.Start(m_env.player->Control().FrameAccess(), path, report)) {
        if (!silent)
            NM_ShowMsgBox(owner, failed.c_str(), 48, 1000, 0, 0);
    }
}

void CMainView::WaitForCapture() {
    // The wait is limited by the given time, so a capture that hangs cannot block the caller
    // forever.
    m_capture.WaitForEnd(kCaptureEndWaitMs);
}

}  // namespace cinora
