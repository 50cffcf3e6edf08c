// VizEqualiserFilter: the block and step it is given, the bands designed from them, and the
// run of the bands over each block of samples.
#include "viz_equaliser_filter.h"

#include "dshow/sample_block.h"

#include <nemar/trace.h>

#include <algorithm>
#include <cmath>
#include <new>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

constexpr int kDefaultCentreHz[kEqualiserBands] = {100, 300, 1000, 3000, 10000};
constexpr double kDefaultOctaves = 1.0;
constexpr int kMaxGainDb = 12;
constexpr int kMaxStep = 2;
constexpr double kDbPerStep = 6.0;
constexpr float kFullScale = 32767.0f;
static_assert(kEqualiserBands <= int(dsp::kMaxSections));

// Above the knee a sample bends smoothly towards full scale (slope 1 at the knee, t / (1 + t)
// of the room left above it) instead of being cut flat; below it nothing changes.
float Limit(float x, float knee) {
    float magnitude = std::fabs(x);
    if (magnitude <= knee)
        return x;
    float room = kFullScale - knee;
    float over = (magnitude - knee) / room;
    float bent = knee + room * over / (1 + over);
    return x < 0 ? -bent : bent;
}

}  // namespace

CUnknown* CALLBACK VizEqualiserFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<VizEqualiserFilter>(outer, result);
}

VizEqualiserFilter::VizEqualiserFilter(LPUNKNOWN outer, HRESULT* result)
    : PcmEffectFilter(kVizEqualiserName, outer, CLSID_VizEqualiser, result) {}

STDMETHODIMP VizEqualiserFilter::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IVizEqualiser)
        return GetInterface(static_cast<IVizEqualiser*>(this), object);
    return PcmEffectFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP VizEqualiserFilter::GetBlock(EqualiserBlock* block) noexcept {
    if (!block)
        return E_POINTER;
    CAutoLock lock(&SettingsLock());
    *block = m_block;
    return S_OK;
}

// The bands keep their running state across a change, so a new setting does not click.
STDMETHODIMP VizEqualiserFilter::SetBlock(EqualiserBlock block) noexcept {
    CAutoLock lock(&SettingsLock());
    m_block = block;
    Design();
    return S_OK;
}

STDMETHODIMP VizEqualiserFilter::SetStep(int step) noexcept {
    CAutoLock lock(&SettingsLock());
    m_step = std::clamp(step, 0, kMaxStep);
    Design();
    NEMAR_TRACE("equaliser step %d", m_step);
    return S_OK;
}

void VizEqualiserFilter::Configure(unsigned, unsigned) {
    Design();
    for (auto& channel : m_state)
        for (auto& band : channel)
            band.Clear();
}

// Bands of 0 dB are left out; when none is left and the step is 0 Process changes nothing.
void VizEqualiserFilter::Design() {
    m_knee = float(kFullScale * std::pow(10.0, -kDbPerStep * m_step / 20));
    m_activeBands = 0;
    if (m_block.words[kEqualiserOnWord] != 1 || SampleRate() == 0)
        return;
    for (int band = 0; band < kEqualiserBands; ++band) {
        int centre = m_block.words[kEqualiserCentreWord + band];
        int width = m_block.words[kEqualiserWidthWord + band];
        int gain = std::clamp(m_block.words[kEqualiserGainWord + band], -kMaxGainDb, kMaxGainDb);
        dsp::BiquadCoefficients c =
            dsp::PeakingBand(SampleRate(), centre > 0 ? centre : kDefaultCentreHz[band],
                             width > 0 ? width / 100.0 : kDefaultOctaves, gain);
        if (!c.IsIdentity())
            m_bands[std::size_t(m_activeBands++)] = c;
    }
}

// Block by block: the bands run over the block's two channels side by side, then the
// limiter, when a step sets one, bends the block's peaks.
void VizEqualiserFilter::Process(std::int16_t* frames, unsigned frameCount) {
    if (m_activeBands == 0 && m_step == 0)
        return;
    dsp::ProcessInBlocks(frames, frameCount, Channels(), [this](dsp::SampleBlock& block) {
        dsp::RunSections(std::size_t(m_activeBands), m_bands.data(), m_state[0].data(),
                         m_state[1].data(), block.left, block.right, block.frames);
        if (m_step == 0)
            return;
        for (unsigned i = 0; i < block.frames; ++i) {
            block.left[i] = Limit(block.left[i], m_knee);
            block.right[i] = Limit(block.right[i], m_knee);
        }
    });
}

}  // namespace nemar::dshow
