// A test source, the tempo filter and a recording sink connected in a row, paused and ready to
// stream: what the tempo filter's tests push samples through.
#pragma once

#include "tempo_pitch_filter.h"

#include <nemar/com_ptr.h>
#include <nemar/testing/dshow_test_filters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace pacetone::testing {

using nemar::ComPtr;
using nemar::testing::PushedSample;
using nemar::testing::TestSink;
using nemar::testing::TestSource;

// Builds the source, tempo and sink row directly, with no COM registration, and lets tests feed it
// 16-bit PCM. The TempoChain constructor makes both connections and only records their results, so
// a test checks Connected() first, then calls Pause(), then Push(), and reads what arrived from
// Sink(). SetTempo goes to the same filter object through its control interface and may be called
// before or during streaming.
inline ComPtr<IBaseFilter> MakeTempoFilter() {
    HRESULT hr = S_OK;
    CUnknown* created = TempoPitchFilter::CreateInstance(nullptr, &hr);
    EXPECT_EQ(hr, S_OK);
    ComPtr<IBaseFilter> filter;
    if (created) {
        // A new CUnknown starts with a count of zero. The temporary reference keeps it alive
        // during the query, and releasing it leaves the caller's reference alone, or frees the
        // object if the query failed.
        created->NonDelegatingAddRef();
        created->NonDelegatingQueryInterface(IID_IBaseFilter, filter.OutVoid());
        created->NonDelegatingRelease();
    }
    return filter;
}

inline ComPtr<IPin> FindPin(IBaseFilter* filter, const WCHAR* name) {
    ComPtr<IPin> pin;
    EXPECT_EQ(filter->FindPin(name, pin.Out()), S_OK);
    return pin;
}

class TempoChain {
public:
    // The source offers inputType with bufferCount buffers of bufferBytes.
    explicit TempoChain(const CMediaType& inputType, long bufferBytes = 4096, long bufferCount = 4)
        : m_source(new TestSource({inputType}, bufferBytes, bufferCount)),
          m_sink(new TestSink(MEDIATYPE_Audio)),
          m_tempo(MakeTempoFilter()) {
        m_source->JoinFilterGraph(&m_events, u"source");
        m_tempo->JoinFilterGraph(&m_events, u"tempo");
        m_sink->JoinFilterGraph(&m_events, u"sink");
        // The input goes first because the output pin has no type to offer until it is connected.
        // If the input refuses, m_connectOutput keeps its E_FAIL.
        m_connectInput = m_source->Pin()->Connect(FindPin(m_tempo.Get(), u"Input").Get(), nullptr);
        if (m_connectInput == S_OK)
            m_connectOutput = FindPin(m_tempo.Get(), u"Output")->Connect(m_sink->Pin(), nullptr);
        m_tempo.As(IID_ITempoPitch, &m_control);
    }
    // Streaming has to stop before pins can disconnect. Leaving the graph comes last and clears
    // the filters' pointers to m_events.
    ~TempoChain() {
        Stop();
        nemar::dshow::DisconnectAllPins(m_tempo.Get());
        m_source->JoinFilterGraph(nullptr, nullptr);
        m_tempo->JoinFilterGraph(nullptr, nullptr);
        m_sink->JoinFilterGraph(nullptr, nullptr);
    }

    bool Connected() const { return m_connectInput == S_OK && m_connectOutput == S_OK; }
    // Runs from the sink up to the source, so that each filter is ready before the one feeding it
    // starts. The first failure ends the sequence and is returned.
    HRESULT Pause() {
        HRESULT hr = m_sink->Pause();
        if (SUCCEEDED(hr))
            hr = m_tempo->Pause();
        if (SUCCEEDED(hr))
            hr = m_source->Pause();
        return hr;
    }
    void Stop() {
        m_source->Stop();
        m_tempo->Stop();
        m_sink->Stop();
    }
    HRESULT SetTempo(ULONG percent) { return m_control->SetTempo(percent); }
    HRESULT Push(const std::vector<std::int16_t>& samples, const AM_MEDIA_TYPE* change = nullptr) {
        PushedSample sample;
        // Two bytes per value: 512 stereo frames are 1024 values and 2048 bytes.
        sample.bytes.resize(samples.size() * 2);
        std::memcpy(sample.bytes.data(), samples.data(), sample.bytes.size());
        sample.typeChange = change;
        return m_source->Push(sample);
    }

    TestSource& Source() { return *m_source.Get(); }
    TestSink& Sink() { return *m_sink.Get(); }
    IBaseFilter* Tempo() { return m_tempo.Get(); }
    nemar::testing::EventRecorder& Events() { return m_events; }

private:
    // Declared first so that it is destroyed last, after the filters that were given its address.
    nemar::testing::EventRecorder m_events;
    ComPtr<TestSource> m_source;
    ComPtr<TestSink> m_sink;
    ComPtr<IBaseFilter> m_tempo;
    ComPtr<ITempoPitch> m_control;
    HRESULT m_connectInput = E_FAIL;
    HRESULT m_connectOutput = E_FAIL;
};

// frames of a sine tone, interleaved over channels, at 0.5 full scale.
inline std::vector<std::int16_t> Tone(std::size_t frames, unsigned channels, double hz, double rate,
                                      std::size_t firstFrame = 0) {
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // Counting from firstFrame keeps the phase continuous across buffers: a second buffer of
        // 1024 frames starts at frame 1024, with no click at the join.
        double value = 16384.0 * std::sin(2 * M_PI * hz * double(firstFrame + i) / rate);
        for (unsigned c = 0; c < channels; ++c)
            samples[i * channels + c] = std::int16_t(std::lrint(value));
    }
    return samples;
}

}  // namespace pacetone::testing
