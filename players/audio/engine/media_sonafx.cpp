// CDSHOWMediaControl's sound effects: the values stored for the process, their push to the
// equaliser, the "Audio Effect" filter and the amplifier, and the headroom ramp that moves the
// amplifier level one step per 100 ms while music plays (a jump would be heard as a thump).
#include "media_control.h"

#include "device/device_drivers.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace _Audio {

namespace {

constexpr UINT kLevelStepMs = 100;
constexpr int kMaxSte = 6;

// The one media control whose ramp runs; the timer procedure has only the window.
CDSHOWMediaControl* g_rampOwner = nullptr;

}  // namespace

void CDSHOWMediaControl::SetSonafxParams(int bbe, int m3b, int threeDs, int mpe, int ste,
                                         int reverb, int reverbMode, const EqualiserBlock* block) {
    StopRamp();
    m_sonafx.bbe = bbe;
    m_sonafx.m3b = m3b;
    m_sonafx.threeDs = threeDs;
    m_sonafx.mpe = mpe;
    m_sonafx.ste = std::min(ste, kMaxSte);
    m_sonafx.reverb = reverb;
    m_sonafx.reverbMode = reverbMode;
    if (block)
        std::memcpy(&m_sonafx.equaliser, block, sizeof(m_sonafx.equaliser));
    m_sonafx.targetLevel = HeadroomTarget(m_sonafx);

    if (m_effect && m_equaliser)
        m_equaliser->SetStep(EqualiserStep(m_sonafx.equaliser));
    if (m_equaliser)
        m_equaliser->SetBlock(m_sonafx.equaliser);
    if (m_fullEffectEngine && m_effect)
        m_effect->SetEffectParams(mpe, bbe, m3b, threeDs, reverb, reverbMode);
    audioplayer::NM_SetStereoWidening(DWORD(std::max(m_sonafx.ste, 0)));
    NKDbgPrintfW(
        u"\r\nSetSonafxParams - BBE:%d, M3B:%d, 3DS:%d, MPE:%d, STE:%d, Reverb:%d, "
        u"ReverbMode:%d\n",
        bbe, m3b, threeDs, mpe, ste, reverb, reverbMode);

    if (m_state == MEDIA_PLAYING && m_sonafx.targetLevel != m_sonafx.currentLevel && m_window) {
        g_rampOwner = this;
        SetTimer(m_window, kEffectLevelTimerId, kLevelStepMs, EffectLevelTimerProc);
    } else {
        ApplyLevel(m_sonafx.targetLevel);
    }
}

// Each new graph gets the stored values; the effect filter first forgets what it held.
void CDSHOWMediaControl::PushEffects(bool reinitialise) {
    if (!m_effect || !m_equaliser)
        return;
    if (reinitialise)
        m_effect->InitSonafx();
    if (m_fullEffectEngine)
        SetSonafxParams(m_sonafx.bbe, m_sonafx.m3b, m_sonafx.threeDs, m_sonafx.mpe, m_sonafx.ste,
                        m_sonafx.reverb, m_sonafx.reverbMode, nullptr);
}

void CDSHOWMediaControl::StopRamp() {
    if (m_window)
        KillTimer(m_window, kEffectLevelTimerId);
    if (g_rampOwner == this)
        g_rampOwner = nullptr;
}

bool CDSHOWMediaControl::IsSoundEffectActive() const {
    return _Audio::IsSoundEffectActive(m_sonafx);
}

void CALLBACK CDSHOWMediaControl::EffectLevelTimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
    if (!g_rampOwner || g_rampOwner->m_window != window) {
        KillTimer(window, id);
        return;
    }
    g_rampOwner->StepLevel();
}

void CDSHOWMediaControl::StepLevel() {
    int current = m_sonafx.currentLevel;
    int target = m_sonafx.targetLevel;
    ApplyLevel(current + (target > current ? 1 : target < current ? -1 : 0));
    if (m_sonafx.currentLevel == target && m_window)
        KillTimer(m_window, kEffectLevelTimerId);
}

void CDSHOWMediaControl::ApplyLevel(int level) {
    m_sonafx.currentLevel = level;
    audioplayer::NM_SetSpeakerLevel(DWORD(std::max(level, 0)));
}

}  // namespace _Audio
