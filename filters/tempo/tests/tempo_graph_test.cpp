// pacetone in a filter graph as the players use it: registered in a device root, created by
// class id, added before RenderFile, and played into the renderer's WAV. The audio lasts
// 1/tempo as long, the tone keeps its pitch, and positions stay in media time.
#include "media/tempo_pitch.h"

#include <nemar/com_ptr.h>
#include <nemar/testing/media_fixtures.h>

#include <dshow.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

namespace {

using nemar::ComPtr;
using nemar::testing::MakeTone;
using nemar::testing::MediaTestRoot;
using nemar::testing::ReadWav;
using nemar::testing::WavContents;

class TempoGraph : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.InstallDll(NEMAR_PACETONE_DLL, "pacetone.dll");
        m_pacetone = dlopen((m_root.Path() + "/Windows/pacetone.dll").c_str(), RTLD_NOW);
        ASSERT_NE(m_pacetone, nullptr);
        auto registerServer =
            reinterpret_cast<HRESULT (*)()>(dlsym(m_pacetone, "DllRegisterServer"));
        ASSERT_EQ(registerServer(), S_OK);
        m_wavPath = m_root.Path() + "/out.wav";
        setenv("NEMAR_AUDIO_OUT", m_wavPath.c_str(), 1);
        setenv("NEMAR_AUDIO_PACE", "none", 1);
    }
    void TearDown() override {
        unsetenv("NEMAR_AUDIO_OUT");
        unsetenv("NEMAR_AUDIO_PACE");
        if (m_pacetone)
            dlclose(m_pacetone);
    }

    // Plays a file at a tempo from start to stop (in seconds; stop < 0: the end) and returns
    // the position the graph reports at the end, or -1 when it did not complete.
    double Play(const std::string& file, ULONG tempo, double start = 0, double stop = -1) {
        ComPtr<IGraphBuilder> graph;
        EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IGraphBuilder, graph.OutVoid()),
                  S_OK);
        ComPtr<IBaseFilter> filter;
        EXPECT_EQ(CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IBaseFilter, filter.OutVoid()),
                  S_OK);
        if (!graph || !filter)
            return -1;
        EXPECT_EQ(graph->AddFilter(filter.Get(), kTempoPitchFilterName), S_OK);
        ComPtr<ITempoPitch> control;
        filter.As(IID_ITempoPitch, &control);
        EXPECT_EQ(control->SetTempo(tempo), S_OK);
        EXPECT_EQ(graph->RenderFile(MediaTestRoot::MediaDevicePath(file).c_str(), nullptr), S_OK);

        // The tempo filter sits between the decoder and the renderer.
        ComPtr<IPin> input;
        EXPECT_EQ(filter->FindPin(u"Input", input.Out()), S_OK);
        ComPtr<IPin> upstream;
        EXPECT_EQ(input->ConnectedTo(upstream.Out()), S_OK);

        ComPtr<IMediaSeeking> seeking;
        graph.As(IID_IMediaSeeking, &seeking);
        LONGLONG from = LONGLONG(start * 1e7), to = LONGLONG(stop * 1e7);
        seeking->SetPositions(&from, AM_SEEKING_AbsolutePositioning, &to,
                              stop < 0 ? AM_SEEKING_NoPositioning : AM_SEEKING_AbsolutePositioning);
        LONGLONG position = 0;
        seeking->GetCurrentPosition(&position);
        EXPECT_EQ(position, from);  // media time, whatever the tempo

        ComPtr<IMediaControl> media;
        ComPtr<IMediaEventEx> events;
        graph.As(IID_IMediaControl, &media);
        graph.As(IID_IMediaEventEx, &events);
        EXPECT_EQ(media->Run(), S_OK);
        long code = 0;
        if (events->WaitForCompletion(60000, &code) != S_OK || code != EC_COMPLETE)
            return -1;
        seeking->GetCurrentPosition(&position);
        media->Stop();
        return double(position) / 1e7;
    }

    MediaTestRoot m_root;
    void* m_pacetone = nullptr;
    std::string m_wavPath;
};

TEST_F(TempoGraph, DurationFollowsTheTempoAndPitchStays) {
    const struct {
        const char* file;
        const char* encoder;
    } kFiles[] = {
        {"tone.mp3", "-c:a libmp3lame -b:a 192k"},
        {"tone.flac", "-c:a flac"},
        {"tone.wav", "-c:a pcm_s16le"},
    };
    const double kSeconds = 4.0;
    for (const auto& file : kFiles) {
        ASSERT_TRUE(MakeTone(m_root.MediaHostPath(file.file), file.encoder, kSeconds));
        for (ULONG tempo : {50u, 100u, 200u}) {
            SCOPED_TRACE(std::string(file.file) + " at " + std::to_string(tempo) + "%");
            double end = Play(file.file, tempo);
            EXPECT_NEAR(end, kSeconds, 0.05);  // the end is reported in media time
            WavContents wav = ReadWav(m_wavPath);
            ASSERT_TRUE(wav.valid);
            double expected = kSeconds * 100.0 / tempo;
            EXPECT_NEAR(wav.Seconds(), expected, expected * 0.02);
            EXPECT_NEAR(wav.DominantHz(), 440.0, 440.0 * 0.02);
        }
    }
}

TEST_F(TempoGraph, SeekingStaysInMediaTimeAtEveryTempo) {
    ASSERT_TRUE(MakeTone(m_root.MediaHostPath("tone.flac"), "-c:a flac", 4.0, 1000.0));
    for (ULONG tempo : {50u, 100u, 150u, 200u}) {
        SCOPED_TRACE(tempo);
        double end = Play("tone.flac", tempo, 1.0, 3.0);
        EXPECT_NEAR(end, 3.0, 0.05);
        WavContents wav = ReadWav(m_wavPath);
        ASSERT_TRUE(wav.valid);
        double expected = 2.0 * 100.0 / tempo;
        EXPECT_NEAR(wav.Seconds(), expected, expected * 0.02 + 0.02);
        EXPECT_NEAR(wav.DominantHz(), 1000.0, 1000.0 * 0.02);
    }
}

}  // namespace
