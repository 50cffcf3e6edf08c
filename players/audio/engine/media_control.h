// _Audio::CDSHOWMediaControl: the audio player's playback engine. It builds a filter graph for
// one file at a time (the tempo filter, the "Audio Effect" filter and the chip vendor's
// equaliser added before the file is rendered), runs, pauses, stops and seeks it, changes the
// speed through the tempo filter, mutes, hands the graph's events to the owner and pushes the
// sound-effect values to the two effect filters and the amplifier. GUI thread only; it shows
// nothing itself.
//
// States (MediaState) and the calls that move between them:
//   Closed --OpenMedia--> Opened | OpenFailed
//   Opened, Stopped, Paused --Play--> Playing      Playing, Opened --Pause--> Paused
//   any open state --Stop--> Stopped               any --Close/Shutdown--> Closed
// OpenMedia refuses every state but Closed, so the owner closes before each new file.
#pragma once

#include "graph_factory.h"
#include "sonafx_settings.h"

#include "media/media_state.h"
#include "media/tempo_pitch.h"

#include <audio_effect.h>
#include <dshow.h>

namespace _Audio {

// The states, events and callback both players' media controls share.
using media::MediaState;
using enum media::MediaState;
using media::MediaEvent;
using enum media::MediaEvent;
using media::MediaStateCallback;

// GetEvents' results.
inline constexpr int kGraphNothing = 0;
inline constexpr int kGraphCompleted = 1;
inline constexpr int kGraphAborted = 3;

using media::WM_GRAPH_EVENT;
// Timers on the notify window: the headroom ramp and the guard while a file renders. They are
// not the player's seek-run timers 6029 and 6030, whose runs they would replace or step.
inline constexpr UINT_PTR kEffectLevelTimerId = 6031;
inline constexpr UINT_PTR kOpeningGuardTimerId = 6032;
inline constexpr UINT kOpeningGuardMs = 2500;

// True while OpenMedia renders a file; the player's playback flow reads it.
extern bool OpeningMedia;

// The models whose effect engine takes the full parameter set: K2, K4, K6.
bool HasFullEffectEngine(DWORD usbProductId);

class CDSHOWMediaControl {
public:
    // fullEffectEngine: HasFullEffectEngine of the device's product id.
    explicit CDSHOWMediaControl(bool fullEffectEngine,
                                tunora::GraphFactory& factory = tunora::ComGraphFactory());
    ~CDSHOWMediaControl();
    CDSHOWMediaControl(const CDSHOWMediaControl&) = delete;
    CDSHOWMediaControl& operator=(const CDSHOWMediaControl&) = delete;

    void SetNotifyWindow(HWND window) { m_window = window; }
    void SetCallback(MediaStateCallback callback, void* context);
    int State() const { return m_state; }

    // S_OK with the graph built and not running; E_FAIL when not closed, for a path without
    // an extension or for a file that carries video; else the failing step's error. A failure
    // with a callback set moves to OpenFailed and reports event 5.
    HRESULT OpenMedia(const WCHAR* path);
    bool Play();
    void Pause();
    void Stop(bool settle);
    void Seek(int seconds);
    void Close();
    void Shutdown();

    // Clamped to 50..200 and returned; applied through the tempo filter alone.
    int SetPlaybackSpeed(int percent);
    int PlaybackSpeed() const { return m_speed; }
    // 0 (mute) to 10000 (full).
    void SetVolume(int volume);
    int GetDuration();
    int GetPosition();
    int GetPositionMs();
    // kGraphNothing, kGraphCompleted or kGraphAborted, with the event's parameters.
    int GetEvents(LONG_PTR* param1, LONG_PTR* param2);

    void SetSonafxParams(int bbe, int m3b, int threeDs, int mpe, int ste, int reverb,
                         int reverbMode, const EqualiserBlock* block);
    bool IsSoundEffectActive() const;
    const SonafxSettings& Sonafx() const { return m_sonafx; }

    // The headroom ramp's tick (timer kEffectLevelTimerId): one level towards the target.
    static void CALLBACK EffectLevelTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

private:
    HRESULT BuildGraph(const WCHAR* path);
    HRESULT QueryControls();
    bool HoldsVideo();
    void PushEffects(bool reinitialise);
    void StepLevel();
    void StopRamp();
    void ApplyLevel(int level);
    void Report(int event);
    void ReleaseAll();

    bool m_fullEffectEngine;
    tunora::GraphFactory& m_factory;
    HWND m_window = nullptr;
    int m_state = MEDIA_CLOSED;
    IGraphBuilder* m_graph = nullptr;
    IMediaControl* m_control = nullptr;
    IMediaEventEx* m_events = nullptr;
    IMediaSeeking* m_seeking = nullptr;
    IBasicAudio* m_audio = nullptr;
    IBaseFilter* m_tempoFilter = nullptr;
    IBaseFilter* m_effectFilter = nullptr;
    IBaseFilter* m_equaliserFilter = nullptr;
    ITempoPitch* m_tempo = nullptr;
    IAudioEffect* m_effect = nullptr;
    IVizEqualiser* m_equaliser = nullptr;
    int m_volume = 10000;
    int m_speed = 100;
    int m_duration = 0;
    MediaStateCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
    SonafxSettings m_sonafx;
};

}  // namespace _Audio
